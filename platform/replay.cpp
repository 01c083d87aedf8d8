/*
 * Reads and writes replay scripts. ParseReplay splits the text into lines, skips blank and "#"
 * lines, and hands each other line to ParseLine together with the previous line's check point, so
 * that ordering is checked line by line. Writing runs the other way: WriteReplayHeader puts the
 * version line first, and WriteReplayLine formats each press through FormatReplayLine.
 * RecordedVersion reads that first line back, and Quoted keeps outside text in error messages
 * short and on one line.
 */
#include "platform/replay.h"

#include <algorithm>
#include <cinttypes>
#include <string>

#include "platform/text_lines.h"
#include "platform/version.h"

namespace kelvomar::platform {

namespace {

// Not a key: the host asked the program to end at this check point.
constexpr std::string_view kQuitName = "Quit";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Parses one non-blank, non-comment line. Returns an error message or "".
std::string ParseLine(std::string_view line, std::uint64_t previous, ReplayPress& press) {
  std::size_t at = 0;
  std::uint64_t number = 0;
  while (at < line.size() && line[at] >= '0' && line[at] <= '9') {
    // Rejects any value that could pass UINT64_MAX once the next digit is added, so a 21-digit
    // number fails here instead of wrapping round.
    if (number > (UINT64_MAX - 9) / 10) {
      return "check point number too large";
    }
    number = number * 10 + static_cast<std::uint64_t>(line[at] - '0');
    ++at;
  }
  if (at == 0) {
    return "expected \"CHECKPOINT KEY\", a check point number first";
  }
  // The line is already trimmed, so "12" alone ends here with at equal to the size, and "12a"
  // fails on the blank test.
  if (at == line.size() || !IsBlank(line[at])) {
    return "expected a blank and a key after the check point number";
  }
  if (number == 0) {
    return "check point numbers start at 1";
  }
  // Equal numbers pass: "5 Up" followed by "5 Down" puts two presses at check point 5.
  if (number < previous) {
    return "check point " + std::to_string(number) + " is before the previous line's " +
           std::to_string(previous);
  }
  // Trim drops every blank after the first one, so "7   Enter" and "7\tEnter" both read as Enter.
  const std::string_view name = Trim(line.substr(at));
  // "Quit" is tested before KeyFromName, and its key is left at its default.
  if (name == kQuitName) {
    press = {number, {}, true};
    return {};
  }
  const auto key = KeyFromName(name);
  if (!key) {
    return "unknown key " + Quoted(name) +
           " (F1..F10, Up, Down, Left, Right, Enter, Escape, Backspace, Tab, Space, Break, Quit, or "
           "one printable character)";
  }
  press = {number, *key};
  return {};
}

}  // namespace

bool ParseReplay(std::string_view text, std::vector<ReplayPress>& presses, ReplayError& error) {
  presses.clear();
  int lineNumber = 0;
  std::uint64_t previous = 0;
  for (const std::string_view raw : Lines(text)) {
    ++lineNumber;
    const std::string_view line = Trim(raw);
    // The test runs on the trimmed line, so an indented "   # note" is a comment too.
    if (line.empty() || line.front() == '#') {
      continue;
    }
    ReplayPress press;
    if (std::string message = ParseLine(line, previous, press); !message.empty()) {
      error = {lineNumber, std::move(message)};
      // The list is emptied on failure, so a caller never keeps part of a bad script.
      presses.clear();
      return false;
    }
    previous = press.checkPoint;
    presses.push_back(press);
  }
  return true;
}

std::string Quoted(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  std::size_t characters = 0;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    // Characters are counted rather than bytes. UTF-8 continuation bytes (10xxxxxx) never count,
    // so the cut falls on the start byte of the 41st character and never splits a sequence.
    const bool startsCharacter = (c & 0xC0) != 0x80;  // not inside a UTF-8 sequence
    // characters equals 40 only when the 41st character starts; with 41 ASCII letters, 40 are
    // copied and then "\"..." follows.
    if (startsCharacter && characters++ == kQuotedCharacters) {
      return out + "\"...";
    }
    // A tab (0x09) becomes \x09 and DEL becomes \x7f, so a message never breaks across lines.
    if (c < 0x20 || c == 0x7f) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

namespace {
constexpr std::string_view kHeaderStart = "# kelvomar ";
constexpr std::size_t kLongestVersion = 32;
}  // namespace

std::string ReplayHeader() {
  return std::string(kHeaderStart) + std::string(ProgramVersion()) + "\n";
}

void WriteReplayHeader(std::FILE* out) { std::fputs(ReplayHeader().c_str(), out); }

std::string RecordedVersion(std::string_view text) {
  // Only the first line is read; with no newline, find returns npos and the whole text is taken.
  const std::string_view line = Trim(text.substr(0, text.find('\n')));
  if (!line.starts_with(kHeaderStart)) {
    return {};
  }
  const std::string_view version = line.substr(kHeaderStart.size());
  // Blanks and control characters make it no version: "# kelvomar 1.2 beta" gives "".
  const bool plain = std::all_of(version.begin(), version.end(),
                                 [](char c) { return c > ' ' && c < 127; });
  if (version.empty() || version.size() > kLongestVersion || !plain) {
    return {};
  }
  return std::string(version);
}

std::size_t FormatReplayLine(const ReplayPress& press, char (&line)[kReplayLineMax]) {
  char buffer[2];
  const std::string_view name = press.quit ? kQuitName : KeyName(press.key, buffer);
  // At most 20 digits, a blank, a name of at most 9 letters and the newline.
  const int length = std::snprintf(line, sizeof line, "%" PRIu64 " %.*s\n", press.checkPoint,
                                   static_cast<int>(name.size()), name.data());
  // The length excludes the terminating nul, which FormatReplayLine does not count as part of the
  // line.
  return static_cast<std::size_t>(length);
}

void WriteReplayLine(std::FILE* out, const ReplayPress& press) {
  char line[kReplayLineMax];
  // Exactly the formatted length is written, without the nul.
  std::fwrite(line, 1, FormatReplayLine(press, line), out);
}

}  // namespace kelvomar::platform
