// The real program with the real SDL host, on SDL's dummy video and audio
// drivers: it opens, plays at pace, takes its keys and ends cleanly.

#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>
#include <filesystem>

#include "platform/version.h"
#include "tests/run_binary.h"

namespace kelvomar {
namespace {

using tests::RunKelvomar;
using tests::SplitLines;
using tests::TempDir;

// Under LeakSanitizer: the system libraries below SDL (D-Bus) keep a little
// memory for the life of the process; that, and only that, is not a leak.
std::string LeakOptions() {
  std::string options = "LSAN_OPTIONS=suppressions=" KELVOMAR_FIXTURES "/lsan_sdl.supp:print_suppressions=0";
  if (const char* given = std::getenv("LSAN_OPTIONS"); given != nullptr && *given != 0) {
    options = options + ":" + given;
  }
  return options;
}

// The window reads and remembers its settings here, never in the home of
// whoever runs the tests.
const TempDir& ConfigHome() {
  static const TempDir home;
  return home;
}

std::vector<std::string> Environment(std::vector<std::string> variables) {
  variables.push_back(LeakOptions());
  variables.push_back("XDG_CONFIG_HOME=" + ConfigHome().File(""));
  return variables;
}

const std::vector<std::string> kDummyDrivers =
    Environment({"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});

TEST(WindowSmoke, AnswersTheTitleAndEndsOnF5) {
  TempDir dir;
  const std::string script = dir.Write("r.txt", "# the title's question, then the panic key\n"
                                                "200 N\n"
                                                "3000 F5\n");
  const std::string record = dir.File("record.txt");
  const auto r = RunKelvomar({"--replay", script, "--record", record, "--speed", "10"},
                             kDummyDrivers);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // The presses the window delivered, at their check points.
  EXPECT_EQ(TempDir::Read(record),
            "# kelvomar " + std::string(platform::ProgramVersion()) + "\n200 N\n3000 F5\n");
}

TEST(WindowSmoke, MutedAndUnpacedWithEveryWindowOption) {
  TempDir dir;
  const std::string script = dir.Write("r.txt", "20000 F5\n");
  const auto r = RunKelvomar({"--replay", script, "--speed", "max", "--mute", "--scale", "2",
                              "--scaling", "nearest", "--palette", "amber", "--fullscreen",
                              "--volume", "40", "--wav", dir.File("s.wav")},
                             kDummyDrivers);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_GT(TempDir::Read(dir.File("s.wav")).size(), 48'000u);  // the title's tones
}

// Closing the window and the signals end the program at a check point and
// leave "Quit" there in the recording, which then replays to the same end.
TEST(WindowSmoke, ASignalEndsTheRecordingWithQuit) {
  TempDir dir;
  const std::string trace = dir.File("t.txt");
  const std::string record = dir.File("record.txt");
  const auto r = RunKelvomar(
      {"--record", record, "--trace", trace, "--speed", "4"}, kDummyDrivers, [&](pid_t pid) {
        const auto started = [&] {
          std::error_code missing;
          const auto size = std::filesystem::file_size(trace, missing);
          return !missing && size >= 8192;
        };
        for (int i = 0; i < 2000 && !started(); ++i) {
          usleep(10'000);
        }
        kill(pid, SIGTERM);
      });
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const std::string script = TempDir::Read(record);
  const auto lines = SplitLines(script);
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find(" Quit"), std::string::npos) << script;

  const std::string again = dir.File("again.txt");
  const auto replayed = RunKelvomar({"--headless", "--replay", record, "--trace", again});
  EXPECT_EQ(replayed.exitCode, 0) << replayed.err;
  EXPECT_TRUE(TempDir::Read(again) == TempDir::Read(trace)) << "the replay ended elsewhere";
}

// The settings file is read at start (a bad line is one warning), the
// command line wins over it, and the window's size and full screen are
// remembered in it at exit.
TEST(WindowSmoke, SettingsAreReadAndTheWindowRemembered) {
  TempDir dir;
  const std::string script = dir.Write("r.txt", "3000 F5\n");
  const std::string config = dir.Write("k.conf", "palette = pink\nfullscreen = yes\nsize = 700x500\n");
  const auto r = RunKelvomar({"--replay", script, "--speed", "max", "--config", config, "--size",
                              "640x480"},
                             kDummyDrivers);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const auto warnings = SplitLines(r.err);
  ASSERT_EQ(warnings.size(), 1u) << r.err;
  EXPECT_EQ(warnings[0].rfind("kelvomar: " + config + ":1: ", 0), 0u) << warnings[0];
  const std::string remembered = TempDir::Read(config);
  EXPECT_NE(remembered.find("size = 640x480\n"), std::string::npos) << remembered;
  EXPECT_NE(remembered.find("palette = pink\n"), std::string::npos) << remembered;

  // The usual file, made at the first exit.
  const std::string usual = ConfigHome().File("kelvomar/kelvomar.conf");
  std::filesystem::remove(usual);
  const auto again = RunKelvomar({"--replay", script, "--speed", "max", "--scale", "2"}, kDummyDrivers);
  EXPECT_EQ(again.exitCode, 0) << again.err;
  const std::string made = TempDir::Read(usual);
  EXPECT_NE(made.find("fullscreen = no\n"), std::string::npos) << made;
  EXPECT_NE(made.find("size = 533x400\n"), std::string::npos) << made;
}

// --stats: the pace report at exit, every figure on its line.
TEST(WindowSmoke, StatsReportThePace) {
  TempDir dir;
  const std::string script = dir.Write("r.txt", "200 N\n4000 F5\n");
  const auto r = RunKelvomar({"--replay", script, "--speed", "8", "--stats"}, kDummyDrivers);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  for (const char* figure : {"s real, ", "s virtual, ", "s CPU (", "first frame ", "pages presented, ",
                             "key to check point", "key to the first present after it",
                             "tone to its first sample in the sound card's buffer (",
                             "audio underruns: "}) {
    EXPECT_NE(r.err.find(figure), std::string::npos) << figure << "\n" << r.err;
  }
  for (const std::string& line : SplitLines(r.err)) {
    EXPECT_EQ(line.rfind("kelvomar: stats: ", 0), 0u) << line;
  }
}

// Without a display the run cannot start: one line, exit 1, and the
// player's files of an earlier run as they were, none made.
TEST(WindowSmoke, NoDisplayIsOneLineAndExit1) {
  TempDir dir;
  const std::string record = dir.Write("game.txt", "# kelvomar 0.9.0\n300 N\n");
  const std::string trace = dir.Write("trace.txt", "1 AssignSoftKey\n");
  const std::string wav = dir.Write("sound.wav", "RIFF");
  const auto r = RunKelvomar(
      {"--record", record, "--trace", trace, "--wav", wav, "--screenshot", dir.File("new.png")},
      Environment({"SDL_VIDEODRIVER=x11", "DISPLAY=:kelvomar-no-such-display"}));
  EXPECT_EQ(r.exitCode, 1);
  const auto lines = SplitLines(r.err);
  ASSERT_EQ(lines.size(), 1u) << r.err;
  EXPECT_EQ(lines[0].rfind("kelvomar: no display available", 0), 0u) << lines[0];
  EXPECT_EQ(TempDir::Read(record), "# kelvomar 0.9.0\n300 N\n");
  EXPECT_EQ(TempDir::Read(trace), "1 AssignSoftKey\n");
  EXPECT_EQ(TempDir::Read(wav), "RIFF");
  EXPECT_FALSE(std::filesystem::exists(dir.File("new.png")));
}

}  // namespace
}  // namespace kelvomar
