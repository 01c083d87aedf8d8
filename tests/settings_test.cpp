// The settings file: read over the defaults, overridden by the command line,
// bad lines warned about and ignored, and the window remembered in it at exit
// without losing a line of the player's.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/run.h"
#include "app/settings.h"
#include "tests/run_binary.h"
#include "tests/test_machine.h"

namespace kelvomar {
namespace {

using tests::SplitLines;
using tests::TempDir;
using tests::TraceCapture;

TEST(Settings, EveryWindowSettingIsRead) {
  TempDir dir;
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
  const char* mentions[] = {"pink", "101", "maybe", "unknown setting \"colour\"", "just words",
                            "= 3", "10x10", "speed: \"1e-300\" is not a factor from 0.05 to 100",
                            longLine.c_str()};
  for (int i = 0; i < 9; ++i) {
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
    EXPECT_EQ(static_cast<int>(err.Lines().size()), c.warnings) << c.path << err.Text();
    EXPECT_EQ(options.scale, 3);
  }
}

std::vector<const char*> Argv(std::vector<const char*> args) {
  args.insert(args.begin(), "kelvomar");
  return args;
}

TEST(Settings, TheCommandLineOverridesTheFile) {
  TempDir dir;
  const std::string path = dir.Write("k.conf", "palette = green\nscale = 2\nspeed = max\nmute = yes\n");
  const auto argv = Argv({"--config", path.c_str(), "--palette", "amber", "--speed", "2"});
  const int argc = static_cast<int>(argv.size());
  const auto given = app::ParseCommandLine(argc, argv.data());
  ASSERT_TRUE(given.ok) << given.error;
  TraceCapture err;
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
  EXPECT_FALSE(options2.size.has_value());
}

TEST(Settings, WhereTheFileIs) {
  const auto withEnvironment = [](const char* config, const char* home) {
    const auto set = [](const char* name, const char* value) {
      value != nullptr ? setenv(name, value, 1) : unsetenv(name);
    };
    const char* given[] = {std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")};
    const std::string oldConfig = given[0] != nullptr ? given[0] : "";
    const std::string oldHome = given[1] != nullptr ? given[1] : "";
    set("XDG_CONFIG_HOME", config);
    set("HOME", home);
    const std::string path = app::DefaultSettingsPath();
    set("XDG_CONFIG_HOME", given[0] != nullptr ? oldConfig.c_str() : nullptr);
    set("HOME", given[1] != nullptr ? oldHome.c_str() : nullptr);
    return path;
  };
  EXPECT_EQ(withEnvironment("/x/conf", "/home/p"), "/x/conf/kelvomar/kelvomar.conf");
  EXPECT_EQ(withEnvironment(nullptr, "/home/p"), "/home/p/.config/kelvomar/kelvomar.conf");
  EXPECT_EQ(withEnvironment("relative", "/home/p"), "/home/p/.config/kelvomar/kelvomar.conf");
  EXPECT_EQ(withEnvironment("", nullptr), "");
}

TEST(Settings, TheWindowIsRememberedKeepingEveryOtherLine) {
  TempDir dir;
  const std::string path = dir.File("new/folder/kelvomar.conf");
  TraceCapture err;
  ASSERT_TRUE(app::RememberWindow(path, {true, {1000, 750}}, err.file())) << err.Text();
  app::Options options;
  app::ReadSettings(path, true, options, err.file());
  EXPECT_TRUE(options.fullscreen);
  EXPECT_EQ(options.size, (app::WindowSize{1000, 750}));

  // The player's own lines stay, in their places; scale gives way to size.
  const std::string mine = dir.Write("k.conf",
                                     "# my settings\n"
                                     "palette = amber\n"
                                     "scale = 4\n"
                                     "fullscreen = yes\n"
                                     "odd line\n"
                                     "size = 900x700\n");
  ASSERT_TRUE(app::RememberWindow(mine, {false, {640, 480}}, err.file()));
  EXPECT_EQ(TempDir::Read(mine),
            "# my settings\n"
            "palette = amber\n"
            "size = 640x480\n"
            "fullscreen = no\n"
            "odd line\n");
  // Nothing changed: nothing written.
  struct stat before {};
  ASSERT_EQ(stat(mine.c_str(), &before), 0);
  ASSERT_TRUE(app::RememberWindow(mine, {false, {640, 480}}, err.file()));
  struct stat after {};
  ASSERT_EQ(stat(mine.c_str(), &after), 0);
  EXPECT_EQ(before.st_ino, after.st_ino);
  EXPECT_EQ(err.Text(), "");
  // No temporary file is left beside it.
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.File(""))) {
    ++files;
  }
  EXPECT_EQ(files, 2);  // k.conf and new/
}

TEST(Settings, AWindowThatCannotBeRememberedIsOneWarning) {
  TempDir dir;
  dir.Write("file", "");
  TraceCapture err;
  EXPECT_FALSE(app::RememberWindow(dir.File("file/kelvomar.conf"), {false, {800, 600}}, err.file()));
  EXPECT_EQ(err.Lines().size(), 1u) << err.Text();
}

}  // namespace
}  // namespace kelvomar
