#pragma once
// The command line. The game itself takes no options; these are the host's.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/picture/picture.h"
#include "host/sound/square_wave.h"
#include "recording/link.h"

namespace kelvomar::app {

using host::Palette;
using host::Scaling;

struct WindowSize {
  int w = 0;
  int h = 0;
  bool operator==(const WindowSize&) const = default;
};

constexpr int kDefaultVolume = host::SquareWave::kDefaultVolume;

struct Options {
  bool help = false;
  bool version = false;

  // Window host; these may also come from the settings file (settings.h).
  int scale = 3;  // window height = scale x 200 rows
  // An exact window size in pixels, instead of scale: --size WxH, or the
  // size the player last dragged the window to.
  std::optional<WindowSize> size;
  bool fullscreen = false;
  Scaling scaling = Scaling::kSharp;
  Palette palette = Palette::kWhite;
  bool mute = false;
  double speed = 1.0;     // virtual seconds per real second
  bool unpaced = false;   // --speed max
  int volume = kDefaultVolume;  // percent of full scale
  std::string configPath;  // --config: settings from this file, not the usual one
  // Where the window remembers itself: set at start (no option names it),
  // "" for nowhere.
  std::string statePath;

  // Either host.
  bool headless = false;
  std::optional<std::uint64_t> until;  // headless default: 1,000,000
  std::string replayPath;
  // How messages name the replay script, when not by its path: the page
  // reads its download from a file of its own, named as the address said.
  std::string replayName;
  std::string recordPath;
  std::string tracePath;
  std::string screenshotPath;
  std::string wavPath;  // the run's sound as a WAV file
  bool stats = false;   // a report of the pace on standard error at exit

  // Games as their presses. replayPath may hold a link as well.
  bool keep = true;          // a window's game is kept in the games' folder
  bool resume = false;       // continue the newest kept game that did not end
  bool games = false;        // list the kept games
  std::string verifySource;  // a file or a link: play it headless, print its summary
  std::string linkSource;    // a file or a link: print the link that holds it
  std::string site = std::string(recording::kDefaultSite);  // where a link leads
  // A game to watch in the window: a file, a link, or a kept game's number.
  std::string watchSource;
};

struct ParseResult {
  bool ok = false;
  Options options;
  std::string error;  // one line, without the program name
};

// Reads the command line over start (the defaults, or what the settings file
// gave): whatever the command line says wins.
ParseResult ParseCommandLine(int argc, const char* const* argv, const Options& start = {});

// One setting, by its long option's name without the dashes: a window's
// ("scale", "size", "fullscreen", "scaling", "palette", "mute", "volume",
// "speed"), "site", or "keep" (which --no-keep turns off); with a value as
// the settings file writes it (flags take yes or no). Returns "" when
// taken, else what is wrong, in one line.
std::string SetSetting(std::string_view name, std::string_view value, Options& options);
std::string UsageText();

constexpr std::uint64_t kHeadlessDefaultUntil = 1'000'000;

}  // namespace kelvomar::app
