#pragma once
// Text read a line at a time, as the replay script and the settings file are
// read: lines end at '\n', a last line without one counts too, and blanks
// around a line's content (with the carriage return of a line that ended the
// Windows way) are no part of it.

#include <string_view>

namespace kelvomar::platform {

// s without the spaces and tabs at either end, nor a carriage return at its end.
std::string_view Trim(std::string_view s);

// The lines of a text, each without its '\n', as views into the text (which
// must outlive them): for (std::string_view line : Lines(text)).
class Lines {
 public:
  explicit Lines(std::string_view text) : text_(text) {}

  struct End {};
  class Iterator {
   public:
    explicit Iterator(std::string_view text) : rest_(text) { Take(); }
    std::string_view operator*() const { return line_; }
    Iterator& operator++() {
      Take();
      return *this;
    }
    bool operator==(End) const { return done_; }

   private:
    void Take();

    std::string_view rest_;  // the text after the current line
    std::string_view line_;
    bool done_ = false;
  };

  Iterator begin() const { return Iterator(text_); }
  End end() const { return {}; }

 private:
  std::string_view text_;
};

}  // namespace kelvomar::platform
