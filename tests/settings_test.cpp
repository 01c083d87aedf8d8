// The settings file: read over the defaults and the window's remembered
// state, overridden by the command line, bad lines warned about and ignored.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/run.h"
#include "app/settings.h"
#include "app/window_state.h"
#include "tests/run_binary.h"
#include "tests/test_machine.h"

namespace kelvomar {
namespace {

using tests::SplitLines;
using tests::TempDir;
using tests::TraceCapture;

// Sets environment variables for the life of a test, then puts them back.
class ScopedEnvironment {
 public:
  // Records the variable's value, or its absence, before changing it; a null value unsets it. The
  // value is copied into a string because the pointer from getenv may not survive the setenv that
  // follows.
  void Set(const char* name, const char* value) {
    if (const char* was = std::getenv(name); was != nullptr) {
      saved_.push_back({name, was, true});
    } else {
      saved_.push_back({name, "", false});
    }
    value != nullptr ? setenv(name, value, 1) : unsetenv(name);
  }
  // Restores in reverse order, so a name set twice gets back the value it had before the first
  // Set, which the earliest record holds.
  ~ScopedEnvironment() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      it->was ? setenv(it->name, it->value.c_str(), 1) : unsetenv(it->name);
    }
  }

 private:
  struct Saved {
    // Kept as the caller's pointer, not copied, so it must outlive this object; the tests pass
    // literals or strings that live through the test.
    const char* name;
    std::string value;
    // Tells a variable that was set to an empty value apart from one that was absent, so the
    // destructor can restore or unset it.
    bool was;
  };
  std::vector<Saved> saved_;
};

TEST(Settings, EveryWindowSettingIsRead) {
  TempDir dir;
  // The file mixes a comment, a blank line, spacing around and inside the equals sign and a CRLF
  // ending; all must read without a warning.
  const std::string path = dir.Write("k.conf",
                                     "# mine\n"
                                     "\n"
                                     "scale = 2\n"
                                     "fullscreen=yes\n"
                                     "  scaling =  nearest  \r\n"
                                     "palette = green\n"
                                     "mute = on\n"
                                     "volume = 60\n"
                                     "speed = 1.5\n");
  TraceCapture err;
  app::Options options;
  app::ReadSettings(path, true, options, err.file());
  EXPECT_EQ(err.Text(), "");
  EXPECT_EQ(options.scale, 2);
  EXPECT_TRUE(options.fullscreen);
  EXPECT_EQ(options.scaling, app::Scaling::kNearest);
  EXPECT_EQ(options.palette, app::Palette::kGreen);
  EXPECT_TRUE(options.mute);
  EXPECT_EQ(options.volume, 60);
  EXPECT_EQ(options.speed, 1.5);
}

// Each bad line is one warning naming the file and the line, and changes
// nothing; the good lines around it still count.
TEST(Settings, ABadLineIsOneWarningAndIgnored) {
  TempDir dir;
  const std::string path = dir.Write("k.conf",
                                     "palette = amber\n"
                                     "palette = pink\n"
                                     "volume = 101\n"
                                     "fullscreen = maybe\n"
                                     "colour = red\n"
                                     "just words\n"
                                     "= 3\n"
                                     "size = 10x10\n"
                                     "speed = 1e-300\n"
                                     "palette = " + std::string(60'000, 'p') + "\n"
                                     "scale = 4\n");
  TraceCapture err;
  app::Options options;
  app::ReadSettings(path, true, options, err.file());
  const auto lines = err.Lines();
  ASSERT_EQ(lines.size(), 9u) << err.Text().substr(0, 2000);
  // A long line is quoted by its first characters only.
  const std::string longLine = "palette: \"" + std::string(40, 'p') + "\"... is not";
  // The text warning i must contain, in file order; the last expects the 60,000-character value
  // cut to 40 characters and an ellipsis.
  const char* mentions[] = {"pink", "101", "maybe", "unknown setting \"colour\"", "just words",
                            "= 3", "10x10", "speed: \"1e-300\" is not a factor from 0.05 to 100",
                            longLine.c_str()};
  for (int i = 0; i < 9; ++i) {
    // Allowing 120 characters beyond the path keeps the long line from being echoed in full.
    EXPECT_LT(lines[i].size(), path.size() + 120) << lines[i].substr(0, 200);
    const std::string where = path + ":" + std::to_string(i + 2) + ": ";
    EXPECT_EQ(lines[i].rfind("kelvomar: " + where, 0), 0u) << lines[i];
    EXPECT_NE(lines[i].find(mentions[i]), std::string::npos) << lines[i];
    EXPECT_NE(lines[i].find("line ignored"), std::string::npos) << lines[i];
  }
  EXPECT_EQ(options.palette, app::Palette::kAmber);
  EXPECT_EQ(options.volume, app::kDefaultVolume);
  EXPECT_FALSE(options.fullscreen);
  EXPECT_EQ(options.scale, 4);
  EXPECT_EQ(options.speed, 1.0);
}

TEST(Settings, AMissingOrUnreadableFileNeverStopsTheGame) {
  TempDir dir;
  std::string tooLarge;
  while (tooLarge.size() <= 64 * 1024) tooLarge += "scale = 2\n";
  const struct {
    std::string path;
    bool named;
    int warnings;
  } cases[] = {
      {dir.File("none.conf"), false, 0},  // the usual file, not made yet
      {dir.File("none.conf"), true, 1},   // --config names a file that is not there
      {dir.File(""), true, 1},            // a folder
      {dir.File(""), false, 1},
      {dir.Write("big.conf", tooLarge), true, 1},  // good lines, but past the size bound
  };
  for (const auto& c : cases) {
    TraceCapture err;
    app::Options options;
    app::ReadSettings(c.path, c.named, options, err.file());
    // A missing file warns only when named, a folder warns either way, and the oversized file
    // gives a single warning.
    EXPECT_EQ(static_cast<int>(err.Lines().size()), c.warnings) << c.path << err.Text();
    // Every failure keeps the default scale of 3; for the oversized file, none of its scale = 2
    // lines apply.
    EXPECT_EQ(options.scale, 3);
  }
}

std::vector<const char*> Argv(std::vector<const char*> args) {
  // Puts the program name in front as argv[0], as a real command line has.
  args.insert(args.begin(), "kelvomar");
  return args;
}

TEST(Settings, TheCommandLineOverridesTheFile) {
  TempDir dir;
  ScopedEnvironment environment;  // no window remembered
  environment.Set("XDG_STATE_HOME", dir.File("state").c_str());
  // --palette and --speed must win over the file, scale and mute come from it, and --speed 2 must
  // also leave unpaced off despite the file's speed = max.
  const std::string path = dir.Write("k.conf", "palette = green\nscale = 2\nspeed = max\nmute = yes\n");
  const auto argv = Argv({"--config", path.c_str(), "--palette", "amber", "--speed", "2"});
  const int argc = static_cast<int>(argv.size());
  const auto given = app::ParseCommandLine(argc, argv.data());
  ASSERT_TRUE(given.ok) << given.error;
  TraceCapture err;
  // Takes the raw arguments as well as the parsed options; the scale of 2 and the recorded
  // configPath show the file named by --config was read.
  const app::Options options = app::WithSettings(given.options, argc, argv.data(), err.file());
  EXPECT_EQ(err.Text(), "");
  EXPECT_EQ(options.palette, app::Palette::kAmber);
  EXPECT_EQ(options.scale, 2);
  EXPECT_EQ(options.speed, 2.0);
  EXPECT_FALSE(options.unpaced);
  EXPECT_TRUE(options.mute);
  EXPECT_EQ(options.configPath, path);
  // A size on the command line wins over the file's scale, and a scale over
  // the file's size.
  const std::string sized = dir.Write("s.conf", "size = 1000x700\n");
  const auto argv2 = Argv({"--config", sized.c_str(), "--scale", "2"});
  const auto given2 = app::ParseCommandLine(static_cast<int>(argv2.size()), argv2.data());
  const app::Options options2 =
      app::WithSettings(given2.options, static_cast<int>(argv2.size()), argv2.data(), err.file());
  EXPECT_EQ(options2.scale, 2);
  // The command line's scale removes the file's size entirely instead of combining with it.
  EXPECT_FALSE(options2.size.has_value());
}

TEST(Settings, WhereTheFilesAre) {
  const struct {
    const char* config;
    const char* state;
    const char* home;
    std::string settingsPath;
    std::string statePath;
  } cases[] = {
      {"/x/conf", "/x/state", "/home/p", "/x/conf/kelvomar/kelvomar.conf",
       "/x/state/kelvomar/window.state"},
      {nullptr, nullptr, "/home/p", "/home/p/.config/kelvomar/kelvomar.conf",
       "/home/p/.local/state/kelvomar/window.state"},
      // Relative folders are to be ignored.
      {"relative", "relative", "/home/p", "/home/p/.config/kelvomar/kelvomar.conf",
       "/home/p/.local/state/kelvomar/window.state"},
      {"", "", nullptr, "", ""},
  };
  // A fresh ScopedEnvironment for each case restores the three variables before the next. A null
  // entry unsets its variable, and with both folders empty and HOME unset both paths come back
  // empty.
  for (const auto& c : cases) {
    ScopedEnvironment environment;
    environment.Set("XDG_CONFIG_HOME", c.config);
    environment.Set("XDG_STATE_HOME", c.state);
    environment.Set("HOME", c.home);
    EXPECT_EQ(app::DefaultSettingsPath(), c.settingsPath);
    EXPECT_EQ(app::DefaultStatePath(), c.statePath);
  }
}

// At start the window's remembered state lies under the settings file and
// the command line: the player's explicit choices win, a remembered size
// counts only where neither names a size or a scale, and "=no" turns off for
// one run what the file turns on.
TEST(Settings, ThePlayersChoicesWinOverTheRememberedWindow) {
  TempDir dir;
  ScopedEnvironment environment;
  environment.Set("XDG_CONFIG_HOME", dir.File("config").c_str());
  environment.Set("XDG_STATE_HOME", dir.File("state").c_str());
  TraceCapture err;
  // The remembered state is full screen at 1000 x 700, and every case below starts from it.
  ASSERT_TRUE(app::WriteRememberedWindow(app::DefaultStatePath(), {true, app::WindowSize{1000, 700}},
                                         err.file()));
  const std::string usual = app::DefaultSettingsPath();
  // With XDG_CONFIG_HOME set above, the usual path is dir/config/kelvomar/kelvomar.conf; its
  // folder is made before the loop writes the file.
  std::filesystem::create_directories(std::filesystem::path(usual).parent_path());
  const struct {
    const char* settings;
    std::vector<const char*> args;
    bool fullscreen;
    std::optional<app::WindowSize> size;
    int scale;
    bool mute;
  } cases[] = {
      {"", {}, true, app::WindowSize{1000, 700}, 3, false},
      {"scale = 2\n", {}, true, std::nullopt, 2, false},
      {"size = 900x600\nfullscreen = no\n", {}, false, app::WindowSize{900, 600}, 3, false},
      {"", {"--size", "640x480"}, true, app::WindowSize{640, 480}, 3, false},
      {"", {"--scale", "4", "--fullscreen=no"}, false, std::nullopt, 4, false},
      {"fullscreen = yes\nmute = yes\n", {"--fullscreen=no", "--mute=no"}, false,
       app::WindowSize{1000, 700}, 3, false},
      {"mute = no\n", {"--mute=yes"}, true, app::WindowSize{1000, 700}, 3, true},
      // Headless: neither the usual settings nor the remembered window.
      {"scale = 2\nmute = yes\n", {"--headless"}, false, std::nullopt, 3, false},
  };
  for (const auto& c : cases) {
    // Rewritten for every case, an empty string included, so no setting carries over from the case
    // before.
    dir.Write("config/kelvomar/kelvomar.conf", c.settings);
    const auto argv = Argv(c.args);
    const int argc = static_cast<int>(argv.size());
    const auto given = app::ParseCommandLine(argc, argv.data());
    ASSERT_TRUE(given.ok) << given.error;
    // A scale from either source drops the remembered size but keeps remembered full screen; a
    // size from either source replaces it. An explicit "=no" turns off what the file or memory
    // turns on, and --headless ignores both, leaving the defaults.
    const app::Options options = app::WithSettings(given.options, argc, argv.data(), err.file());
    const std::string where = std::string(c.settings) + " with " + std::to_string(c.args.size()) +
                              " arguments";
    EXPECT_EQ(options.fullscreen, c.fullscreen) << where;
    EXPECT_EQ(options.size, c.size) << where;
    EXPECT_EQ(options.scale, c.scale) << where;
    EXPECT_EQ(options.mute, c.mute) << where;
    // The state path is empty exactly when the run is headless, so such a run has no window state
    // to read.
    EXPECT_EQ(options.statePath.empty(), given.options.headless) << where;
  }
  // The warning stream, shared by the write and every case, must stay empty throughout.
  EXPECT_EQ(err.Text(), "");
}

}  // namespace
}  // namespace kelvomar
