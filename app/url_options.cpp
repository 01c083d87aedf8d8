#include "app/url_options.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/replay.h"

namespace kelvomar::app {

namespace {

using platform::Quoted;

// The options a page takes: those of the command line that make sense
// without a file system of the player's own.
constexpr std::array<std::string_view, 6> kUrlOptions = {"palette", "scaling", "speed",
                                                         "mute",    "replay",  "until"};
constexpr char kKnownOptions[] = "palette, scaling, speed, mute, replay or until";

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Undoes the address's percent-encoding ('+' is a space, as forms write it).
std::optional<std::string> Decode(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] != '%') {
      out += text[i];
    } else {
      const int high = i + 2 < text.size() ? HexDigit(text[i + 1]) : -1;
      const int low = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
      if (high < 0 || low < 0) {
        return std::nullopt;
      }
      out += static_cast<char>(high * 16 + low);
      i += 2;
    }
  }
  return out;
}

ParseResult Fail(std::string message) {
  ParseResult result;
  result.error = std::move(message);
  return result;
}

}  // namespace

ParseResult ParseUrlOptions(std::string_view query) {
  std::vector<std::string> args = {"kelvomar"};
  // The page reads some of the options itself (the replay to fetch, the
  // palette, the sound): an option given twice could mean one thing to it
  // and another here.
  std::vector<std::string> seen;
  while (!query.empty()) {
    const std::size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
    if (pair.empty()) {
      continue;
    }
    const std::size_t eq = pair.find('=');
    const auto name = Decode(pair.substr(0, eq));
    const auto value = Decode(eq == std::string_view::npos ? "" : pair.substr(eq + 1));
    if (!name || !value) {
      return Fail("the address's option " + Quoted(pair) + " has a broken %-escape");
    }
    bool known = false;
    for (const std::string_view option : kUrlOptions) {
      known = known || *name == option;
    }
    if (!known) {
      return Fail("unknown option " + Quoted(*name) + " in the address: the page takes " +
                  kKnownOptions);
    }
    if (std::find(seen.begin(), seen.end(), *name) != seen.end()) {
      return Fail(*name + ": given twice in the address; give it once");
    }
    seen.push_back(*name);
    if (*name == "mute") {
      if (*value == "1") {
        args.push_back("--mute");
      } else if (*value != "0") {
        return Fail("mute: " + Quoted(*value) + " is neither 1 nor 0");
      }
      continue;
    }
    args.push_back("--" + *name + "=" + *value);
  }
  std::vector<const char*> argv;
  for (const std::string& arg : args) {
    argv.push_back(arg.c_str());
  }
  ParseResult result = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
  // The command line's messages name "--until"; the address says "until".
  if (!result.ok && result.error.starts_with("--")) {
    result.error.erase(0, 2);
  }
  return result;
}

}  // namespace kelvomar::app
