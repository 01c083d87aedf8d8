/*
 * Parses the command line and settings lines into Options. Each argument is matched in turn, with
 * a value taken from "--name=value" or from the next argument. Settings that take a value go
 * through the same SetValued that SetSetting uses for the settings file's lines, so both accept
 * the same values with the same messages. Values start from those passed in, and later arguments
 * overwrite earlier ones. Once all are read, Clash refuses combinations; the first failure returns
 * at once with one message.
 */
#include "app/options.h"

#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/paced/paced_host.h"
#include "platform/replay.h"

namespace kelvomar::app {

namespace {

using platform::Quoted;

bool ParseWhole(std::string_view text, std::uint64_t& value) {
  // A sign is refused outright; from_chars then rejects trailing text or a value too large for 64
  // bits, so "12a" and "99999999999999999999" fail.
  if (text.empty() || text.front() == '+' || text.front() == '-') {
    return false;
  }
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && end == text.data() + text.size();
}

bool ParseWholeIn(std::string_view text, std::uint64_t low, std::uint64_t high, int& value) {
  std::uint64_t n = 0;
  if (!ParseWhole(text, n) || n < low || n > high) {
    return false;
  }
  // The cast stays in range, since every high bound passed here fits an int.
  value = static_cast<int>(n);
  return true;
}

// "max" sets unpaced and leaves the speed as it was.
bool ParseSpeed(std::string_view text, Options& options) {
  if (text == "max") {
    options.unpaced = true;
    return true;
  }
  // A plain decimal number ("2", "0.5", "1e1"): no sign, no spaces, no hex.
  // (strtod, since the web build's library has no from_chars for doubles.)
  if (text.empty() || text.find_first_not_of("0123456789.eE-") != std::string_view::npos ||
      text.front() == '-') {
    return false;
  }
  // Copied because strtod needs a null-terminated string.
  const std::string copy(text);
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  const bool usable = value >= host::PaceSettings::kSlowest && value <= host::PaceSettings::kFastest;
  if (end != copy.c_str() + copy.size() || !usable) {  // NaN is not usable either
    return false;
  }
  // A number clears unpaced, so a later speed of 2 undoes an earlier max.
  options.speed = value;
  options.unpaced = false;
  return true;
}

// The window's smallest size (a quarter of the page's width, half its
// height) up to far beyond any screen.
constexpr int kMinWindowW = 160;
constexpr int kMinWindowH = 100;
constexpr int kMaxWindowSide = 16384;

// "WIDTHxHEIGHT" in pixels.
bool ParseSize(std::string_view text, WindowSize& size) {
  const auto x = text.find('x');
  // The text splits at its first x: "800x600" gives 800 by 600, "800x600x2" fails because "600x2"
  // is not whole, and "100x100" fails the 160-pixel minimum width.
  return x != std::string_view::npos &&
         ParseWholeIn(text.substr(0, x), kMinWindowW, kMaxWindowSide, size.w) &&
         ParseWholeIn(text.substr(x + 1), kMinWindowH, kMaxWindowSide, size.h);
}

bool ParseYesNo(std::string_view text, bool& value) {
  // Four words each way are taken exactly as written: "Yes" is refused.
  if (text == "yes" || text == "true" || text == "on" || text == "1") {
    value = true;
    return true;
  }
  if (text == "no" || text == "false" || text == "off" || text == "0") {
    value = false;
    return true;
  }
  return false;
}

// The settings that take a value, and what each needs.
struct ValuedSetting {
  std::string_view name;
  // Follows "needs" in the message for a missing value.
  const char* needs;
};
// The names a --NAME option or a settings line can carry with a value; the yes/no settings are not
// here, so "--keep" on the command line is an unknown option.
constexpr ValuedSetting kValuedSettings[] = {
    {"scale", "a number"},        {"size", "a size WIDTHxHEIGHT"},
    {"scaling", "sharp or nearest"}, {"palette", "white, green or amber"},
    {"speed", "a factor from 0.05 to 100 or max"}, {"volume", "a volume from 0 to 100"},
    {"site", "an http or https address"},
};

const ValuedSetting* FindValued(std::string_view name) {
  for (const ValuedSetting& setting : kValuedSettings) {
    if (setting.name == name) {
      return &setting;
    }
  }
  return nullptr;
}

// Sets one setting that takes a value; "" when taken, else what is wrong.
std::string SetValued(std::string_view name, std::string_view v, Options& o) {
  if (name == "scale") {
    if (!ParseWholeIn(v, 1, 20, o.scale)) return Quoted(v) + " is not a scale from 1 to 20";
    // Dropping the size means --size 800x600 --scale 2 leaves no size, while --scale 2 --size
    // 800x600 keeps both.
    o.size.reset();
  } else if (name == "size") {
    WindowSize size;
    if (!ParseSize(v, size)) {
      return Quoted(v) + " is not a window size WIDTHxHEIGHT of at least 160x100 pixels";
    }
    o.size = size;
  } else if (name == "scaling") {
    if (v == "sharp") {
      o.scaling = Scaling::kSharp;
    } else if (v == "nearest") {
      o.scaling = Scaling::kNearest;
    } else {
      return Quoted(v) + " is neither sharp nor nearest";
    }
  } else if (name == "palette") {
    if (v == "white") {
      o.palette = Palette::kWhite;
    } else if (v == "green") {
      o.palette = Palette::kGreen;
    } else if (v == "amber") {
      o.palette = Palette::kAmber;
    } else {
      return Quoted(v) + " is not white, green or amber";
    }
  } else if (name == "speed") {
    if (!ParseSpeed(v, o)) return Quoted(v) + " is not a factor from 0.05 to 100, nor max";
  } else if (name == "volume") {
    // Both ends, 0 and 100, are accepted.
    if (!ParseWholeIn(v, 0, 100, o.volume)) return Quoted(v) + " is not a volume from 0 to 100";
  } else if (name == "site") {
    // Only ever printed before a link, never fetched: still, nothing but a
    // plain web address.
    if (!recording::IsSiteAddress(v)) return Quoted(v) + " is not an http or https address";
    o.site = std::string(v);
  }
  return {};
}

// Options that cannot go together, in one line; "" when none clash. The
// commands on games (--verify, --link, --games) play nothing in a window,
// --resume plays the game it finds, and --watch plays one again and again
// as the watcher moves through it.
std::string Clash(const Options& o) {
  // At most one of these may be given.
  const std::pair<bool, const char*> commands[] = {{!o.verifySource.empty(), "--verify"},
                                                   {!o.linkSource.empty(), "--link"},
                                                   {o.games, "--games"},
                                                   {o.resume, "--resume"},
                                                   {!o.watchSource.empty(), "--watch"}};
  const std::pair<bool, const char*> runs[] = {
      {!o.replayPath.empty(), "--replay"},         {o.headless, "--headless"},
      {!o.recordPath.empty(), "--record"},         {!o.tracePath.empty(), "--trace"},
      {!o.screenshotPath.empty(), "--screenshot"}, {!o.wavPath.empty(), "--wav"},
      {o.until.has_value(), "--until"},            {o.stats, "--stats"}};
  const char* command = nullptr;
  // The first two commands found name the message: --games --resume gives "--games and --resume
  // cannot be combined".
  for (const auto& [given, name] : commands) {
    if (!given) continue;
    if (command != nullptr) return std::string(command) + " and " + name + " cannot be combined";
    command = name;
  }
  // Without a command, the run options combine freely.
  if (command == nullptr) return {};
  const bool resume = o.resume;
  for (const auto& [given, name] : runs) {
    // Only --resume admits run options, and not --replay or --headless: --resume --record f
    // passes, while --verify x --record f gives "--verify and --record cannot be combined".
    const bool fits = resume && std::string_view(name) != "--replay" &&
                      std::string_view(name) != "--headless";
    if (given && !fits) return std::string(command) + " and " + name + " cannot be combined";
  }
  return {};
}

}  // namespace

std::string SetSetting(std::string_view name, std::string_view value, Options& options) {
  // The three yes/no settings bind a reference to their field, so one ParseYesNo call serves them
  // all.
  if (name == "fullscreen" || name == "mute" || name == "keep") {
    bool& target = name == "fullscreen" ? options.fullscreen
                   : name == "mute"     ? options.mute
                                        : options.keep;
    return ParseYesNo(value, target) ? "" : Quoted(value) + " is neither yes nor no";
  }
  // Names outside the yes/no three and the valued table are refused here, since SetValued returns
  // "" for a name it does not know.
  if (FindValued(name) == nullptr) {
    return "unknown setting " + Quoted(name);
  }
  return SetValued(name, value, options);
}

std::string UsageText() {
  return "Usage: kelvomar [OPTION]...\n"
         "Sink the submarines: a destroyer, four submarines and eight depth charges.\n"
         "Keys in play: cursor up/down set the speed, F10 drops a charge, F5 ends the game.\n"
         "A gamepad: A is F10 (and any key), Y and B answer Y and N, the D-pad's up and\n"
         "down set the speed, Back is F5, Start pauses.\n"
         "\n"
         "Window:\n"
         "  --scale N              window N x 200 rows high at 4:3 (default 3: 800 x 600)\n"
         "  --size WxH             window W x H pixels (instead of --scale)\n"
         "  --fullscreen[=no]      start full screen, =no in a window (Alt+Enter toggles)\n"
         "  --scaling sharp|nearest  sharp pixels (default) or plain nearest-neighbour\n"
         "  --palette white|green|amber  phosphor colour (default white)\n"
         "  --mute[=no]            no sound, =no with sound\n"
         "  --volume N             loudness, 0 to 100 percent of full scale (default 25)\n"
         "  --speed F|max          pace F times the original machine's, 0.05 to 100\n"
         "                         (default 1), or max: unpaced\n"
         "  --config FILE          settings from FILE instead of\n"
         "                         $XDG_CONFIG_HOME/kelvomar/kelvomar.conf\n"
         "Watching:\n"
         "  --watch GAME           watch GAME (a file, a link or a kept game's number) in\n"
         "                         the window:\n"
         "                         Space pauses, Left/Right seek 5 s, Page Up/Page Down\n"
         "                         a minute, Home/End to the start/end, 1 2 4 8 the speed,\n"
         "                         T takes the game over; F12 names the check point shown\n"
         "Either host:\n"
         "  --record FILE          write every key press as a replay script\n"
         "  --replay FILE|LINK     deliver the presses of a replay script (at most 4 MiB)\n"
         "                         or of a link\n"
         "  --trace FILE           write the trace of every platform operation\n"
         "  --screenshot FILE      at the end, write the page as a PNG\n"
         "  --wav FILE             write the run's sound as a WAV file (48 kHz, mono)\n"
         "  --stats                at exit, report the pace (time, frames, delays) on stderr\n"
         "  --headless             no window, no sound, unpaced\n"
         "  --until N              stop after check point N (headless default 1000000)\n"
         "  --help, --version      this text, the version\n"
         "Games as their presses:\n"
         "  --no-keep              keep no file of this game (a window's games are kept\n"
         "                         in $XDG_DATA_HOME/kelvomar/games as they are played)\n"
         "  --games                list the kept games, newest first\n"
         "  --resume               continue the newest kept game that F5 or the break key\n"
         "                         did not end, from where it stopped\n"
         "  --verify FILE|LINK     play a game headless to its end and print its summary:\n"
         "                         score S submarines K checkpoints N seconds T end E page H\n"
         "  --link FILE|LINK       print a link that holds the whole game\n"
         "  --site URL             the page's address in links (default\n"
         "                         http://127.0.0.1:8080/)\n"
         "A LINK is the page's address with #g= and the packed presses, or the part\n"
         "from g=.\n"
         "\n"
         "The settings file holds 'name = value' lines named as the window's options\n"
         "(scale, size, fullscreen, scaling, palette, mute, volume, speed; fullscreen\n"
         "and mute take yes or no), keep (yes or no) and site; the command line\n"
         "overrides it, and the program never writes it. What the player changes in the\n"
         "window (full screen, the size dragged to) is remembered in\n"
         "$XDG_STATE_HOME/kelvomar/window.state and used when neither the settings nor\n"
         "the command line say otherwise.\n"
         "\n"
         "Exit status: 0 the program ended, 1 the host could not start,\n"
         "2 a bad command line, replay script or output file, 3 an internal error.\n";
}

ParseResult ParseCommandLine(int argc, const char* const* argv, const Options& start) {
  ParseResult result;
  result.options = start;
  Options& o = result.options;
  // Returns result with ok false and the message, so each check can end parsing at once.
  const auto fail = [&result](std::string message) {
    result.ok = false;
    result.error = std::move(message);
    return result;
  };
  // argv[0] is the program's name and is skipped.
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    std::string_view value;
    bool hasValue = false;
    // Only arguments starting with -- split at the first =, so "--scale=3" gives the name --scale
    // and the value 3, while "-h=x" stays whole and ends as an unknown option.
    if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      hasValue = true;
    }
    // A value given after = is used; otherwise the next argument is consumed, even one starting
    // with -, and i moves past it so the loop does not read it again.
    const auto takeValue = [&](std::string_view& out) {
      if (hasValue) {
        out = value;
        return true;
      }
      if (i + 1 >= argc) {
        return false;
      }
      out = argv[++i];
      return true;
    };
    // The flag is set even when a value was attached, but then false is returned and parsing
    // fails.
    const auto flag = [&](bool& target) {
      target = true;
      return !hasValue;
    };
    const std::string name(arg);
    std::string_view v;
    // -h is the only short option.
    if (arg == "--help" || arg == "-h") {
      if (!flag(o.help)) return fail(name + " takes no value");
    } else if (arg == "--version") {
      if (!flag(o.version)) return fail(name + " takes no value");
    } else if (arg == "--headless") {
      if (!flag(o.headless)) return fail(name + " takes no value");
    } else if (arg == "--fullscreen" || arg == "--mute") {
      // "=no" turns off for one run what the settings file turned on.
      if (std::string error = SetSetting(arg.substr(2), hasValue ? value : "yes", o);
          !error.empty()) {
        return fail(name + ": " + error);
      }
    } else if (arg == "--stats") {
      if (!flag(o.stats)) return fail(name + " takes no value");
    } else if (arg == "--games") {
      if (!flag(o.games)) return fail(name + " takes no value");
    } else if (arg == "--resume") {
      if (!flag(o.resume)) return fail(name + " takes no value");
    } else if (arg == "--no-keep") {
      bool noKeep = false;
      // The local only serves flag's value check; --no-keep always clears keep.
      if (!flag(noKeep)) return fail(name + " takes no value");
      o.keep = false;
    } else if (arg == "--verify" || arg == "--link") {
      // An empty value, as in --verify=, is refused like a missing one.
      if (!takeValue(v) || v.empty()) return fail(name + " needs a file name or a link");
      (arg == "--verify" ? o.verifySource : o.linkSource) = std::string(v);
    } else if (arg == "--until") {
      std::uint64_t n = 0;
      if (!takeValue(v)) return fail(name + " needs a check point number");
      // Check point 0 is refused, so until is 1 or more whenever it is set.
      if (!ParseWhole(v, n) || n == 0) {
        return fail(name + ": " + Quoted(v) + " is not a check point number (1 or more)");
      }
      o.until = n;
    } else if (const ValuedSetting* setting =
                   arg.starts_with("--") ? FindValued(arg.substr(2)) : nullptr) {
      if (!takeValue(v)) return fail(name + " needs " + setting->needs);
      if (std::string error = SetValued(setting->name, v, o); !error.empty()) {
        return fail(name + ": " + error);
      }
    } else if (arg == "--replay" || arg == "--record" || arg == "--trace" ||
               arg == "--screenshot" || arg == "--config" || arg == "--wav") {
      if (!takeValue(v) || v.empty()) return fail(name + " needs a file name");
      std::string& target = arg == "--replay"   ? o.replayPath
                            : arg == "--record" ? o.recordPath
                            : arg == "--trace"  ? o.tracePath
                            : arg == "--config" ? o.configPath
                            : arg == "--wav"    ? o.wavPath
                                                : o.screenshotPath;
      target = std::string(v);
    } else if (arg == "--watch") {
      if (!takeValue(v) || v.empty()) return fail(name + " needs a game: a file, a link or a kept game's number");
      o.watchSource = std::string(v);
    } else if (arg.starts_with("-")) {
      return fail("unknown option " + Quoted(name));
    } else {
      return fail("unexpected argument " + Quoted(name) + ": the game takes no arguments");
    }
  }
  // Clash runs once, on the final options, so the order of clashing options on the line does not
  // matter; its message names them in the order of its own tables.
  if (std::string clash = Clash(o); !clash.empty()) {
    return fail(clash);
  }
  // ok is set only after every argument and the clash check have passed.
  result.ok = true;
  return result;
}

}  // namespace kelvomar::app
