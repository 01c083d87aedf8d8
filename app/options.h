#pragma once
// The command line. The game itself takes no options; these are the host's.

#include <cstdint>
#include <optional>
#include <string>

#include "host/paced/picture.h"

namespace kelvomar::app {

using host::Palette;
using host::Scaling;

struct Options {
  bool help = false;
  bool version = false;

  // Window host.
  int scale = 3;  // window height = scale x 200 rows
  bool fullscreen = false;
  Scaling scaling = Scaling::kSharp;
  Palette palette = Palette::kWhite;
  bool mute = false;
  double speed = 1.0;     // virtual seconds per real second
  bool unpaced = false;   // --speed max

  // Either host.
  bool headless = false;
  std::optional<std::uint64_t> until;  // headless default: 1,000,000
  std::string replayPath;
  std::string recordPath;
  std::string tracePath;
  std::string screenshotPath;
};

struct ParseResult {
  bool ok = false;
  Options options;
  std::string error;  // one line, without the program name
};

ParseResult ParseCommandLine(int argc, const char* const* argv);
std::string UsageText();

constexpr std::uint64_t kHeadlessDefaultUntil = 1'000'000;

}  // namespace kelvomar::app
