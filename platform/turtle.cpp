// The turtle command string: U, D, L, R n (relative moves), M x,y (absolute
// move), B (the next move does not draw), C n (drawing colour,
// 0 or 1). Letters in
// either case; spaces anywhere between commands and numbers.

#include <cctype>
#include <stdexcept>
#include <string>

#include "platform/screen.h"

namespace kelvomar::platform {

namespace {

class TurtleReader {
 public:
  explicit TurtleReader(std::string_view text) : text_(text) {}

  void SkipSpaces() {
    while (at_ < text_.size() && text_[at_] == ' ') {
      ++at_;
    }
  }
  bool Done() {
    SkipSpaces();
    return at_ >= text_.size();
  }
  char Letter() { return static_cast<char>(std::toupper(static_cast<unsigned char>(text_[at_++]))); }

  // A whole number with an optional sign; absent gives fallback (or an error
  // when there is none).
  int Number(bool required, int fallback = 1) {
    SkipSpaces();
    std::size_t end = at_;
    if (end < text_.size() && (text_[end] == '-' || text_[end] == '+')) {
      ++end;
    }
    const std::size_t digits = end;
    while (end < text_.size() && std::isdigit(static_cast<unsigned char>(text_[end])) &&
           end - digits < 6) {
      ++end;
    }
    if (end == digits) {
      if (required) {
        Fail("a number is missing");
      }
      return fallback;
    }
    const int value = std::stoi(std::string(text_.substr(at_, end - at_)));
    at_ = end;
    return value;
  }
  void Expect(char c) {
    SkipSpaces();
    if (at_ >= text_.size() || text_[at_] != c) {
      Fail(std::string("expected '") + c + "'");
    }
    ++at_;
  }
  [[noreturn]] void Fail(const std::string& what) const {
    throw std::logic_error("RunTurtle \"" + std::string(text_) + "\": " + what);
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace

int Screen::Turtle(std::string_view commands) {
  TurtleReader reader(commands);
  int points = 0;
  bool blind = false;
  while (!reader.Done()) {
    const char command = reader.Letter();
    Point to = point_;
    switch (command) {
      case 'B':
        blind = true;
        continue;
      case 'C': {
        const int colour = reader.Number(true);
        if (!IsPageColour(colour)) {
          reader.Fail("colour must be 0 or 1 on this page");
        }
        turtleColour_ = colour;
        continue;
      }
      case 'U': to.y -= reader.Number(false); break;
      case 'D': to.y += reader.Number(false); break;
      case 'L': to.x -= reader.Number(false); break;
      case 'R': to.x += reader.Number(false); break;
      case 'M':
        to.x = reader.Number(true);
        reader.Expect(',');
        to.y = reader.Number(true);
        break;
      default:
        reader.Fail(std::string("unknown command '") + command + "'");
    }
    if (blind) {
      point_ = to;
      blind = false;
    } else {
      points += Line(point_.x, point_.y, to.x, to.y, turtleColour_);
    }
  }
  return points;
}

}  // namespace kelvomar::platform
