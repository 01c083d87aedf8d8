// The real program with the real SDL host, on SDL's dummy video and audio
// drivers: it opens, plays at pace, takes its keys and ends cleanly.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "app/window_state.h"
#include "host/sdl/watch_overlay.h"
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

// The window reads its settings and remembers itself here, never in the
// home of whoever runs the tests.
const TempDir& XdgHome() {
  static const TempDir home;
  return home;
}

// The variables given come last, and so win over these.
std::vector<std::string> Environment(const std::vector<std::string>& variables) {
  std::vector<std::string> all = {LeakOptions(), "XDG_CONFIG_HOME=" + XdgHome().File("config"),
                                  "XDG_STATE_HOME=" + XdgHome().File("state")};
  all.insert(all.end(), variables.begin(), variables.end());
  return all;
}

const std::vector<std::string> kDummyDrivers =
    Environment({"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});

// The watching controls lie over the picture's lower left corner but leave
// the page's last text row in view, where the score is; a picture too small
// for them shows none.
TEST(WatchOverlay, LeavesThePagesLastTextRowInView) {
  for (const host::Rect picture : {host::Rect{0, 0, 800, 600}, host::Rect{112, 0, 1456, 1080},
                                   host::Rect{0, 50, 400, 300}}) {
    const host::Rect box = host::WatchOverlay::Place(picture);
    ASSERT_GT(box.w, 0) << picture.w;
    EXPECT_EQ(box.x, picture.x);
    EXPECT_GE(box.y, picture.y);
    EXPECT_LE(box.x + box.w, picture.x + picture.w);
    // The last of the page's 25 text rows, in the picture's pixels.
    EXPECT_LE(box.y + box.h, picture.y + picture.h - picture.h / 25) << picture.h;
    EXPECT_GE(box.y + box.h, picture.y + picture.h - picture.h / 25 - 2) << picture.h;
  }
  EXPECT_EQ(host::WatchOverlay::Place({0, 0, 200, 60}).w, 0);
}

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

// What tells that a file was left alone: its kind, its place on disk, its
// modification time and its bytes; through a symlink, those of its target too.
struct Untouched {
  explicit Untouched(const std::string& path) : bytes(TempDir::Read(path)) {
    lstat(path.c_str(), &own);
    stat(path.c_str(), &followed);
  }
  bool operator==(const Untouched& o) const {
    const auto same = [](const struct stat& a, const struct stat& b) {
      return a.st_mode == b.st_mode && a.st_ino == b.st_ino &&
             a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
    };
    return same(own, o.own) && same(followed, o.followed) && bytes == o.bytes;
  }
  struct stat own {};
  struct stat followed {};
  std::string bytes;
};

// The settings file is the player's: plain, read-only, a symlink kept with
// the dotfiles, or /dev/null, it is read (a bad line is one warning) and left
// byte for byte as it was, without a word at exit. The window remembers
// itself in its own folder, and what was typed for one run (a size, and
// "=no" over the file's "yes") is not remembered.
TEST(WindowSmoke, TheSettingsFileIsOnlyReadAndTheWindowRemembersItselfApart) {
  TempDir dir;
  ASSERT_TRUE(dir.GiveToUnprivilegedUser());
  const std::string script = dir.Write("r.txt", "3000 F5\n");
  const std::string mine = "# mine\npalette = pink\nfullscreen = yes\nmute = yes\n";
  const std::string readOnly = dir.Write("read-only.conf", mine);
  ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
  const std::string link = dir.File("link.conf");
  ASSERT_EQ(symlink(dir.Write("dotfiles.conf", mine).c_str(), link.c_str()), 0);
  const struct {
    std::string config;
    int warnings;  // the bad palette line
  } cases[] = {
      {dir.Write("plain.conf", mine), 1}, {readOnly, 1}, {link, 1}, {"/dev/null", 0}};
  int run = 0;
  for (const auto& c : cases) {
    const std::string stateHome = dir.File("state" + std::to_string(++run));
    const Untouched before(c.config);
    const auto r = RunKelvomar({"--replay", script, "--speed", "max", "--config", c.config,
                                "--size", "640x480", "--fullscreen=no", "--mute=no"},
                               Environment({"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy",
                                            "XDG_STATE_HOME=" + stateHome}),
                               nullptr, true);
    EXPECT_EQ(r.exitCode, 0) << c.config << "\n" << r.err;
    const auto warnings = SplitLines(r.err);
    ASSERT_EQ(static_cast<int>(warnings.size()), c.warnings) << r.err;
    for (const std::string& warning : warnings) {
      EXPECT_EQ(warning.rfind("kelvomar: " + c.config + ":2: ", 0), 0u) << warning;
    }
    EXPECT_TRUE(Untouched(c.config) == before) << c.config << " was written";
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    const std::string state = TempDir::Read(stateHome + "/kelvomar/window.state");
    EXPECT_NE(state, "") << c.config << ": no state remembered";
    EXPECT_EQ(state.find("size ="), std::string::npos) << state;
    EXPECT_EQ(state.find("fullscreen ="), std::string::npos) << state;
  }
}

// A remembered window opens as it was left, and a run with one-off options
// that changes nothing in it leaves the state file as it was.
TEST(WindowSmoke, OneOffOptionsLeaveTheRememberedWindowAsItWas) {
  TempDir dir;
  const std::string script = dir.Write("r.txt", "3000 F5\n");
  const std::string path = dir.File("kelvomar/window.state");
  const app::RememberedWindow remembered{true, app::WindowSize{1000, 700}};
  ASSERT_TRUE(app::WriteRememberedWindow(path, remembered, stderr));
  const Untouched before(path);
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{}, {"--size", "640x480", "--fullscreen=no"}, {"--scale", "2"}}) {
    std::vector<std::string> args = {"--replay", script, "--speed", "max"};
    args.insert(args.end(), options.begin(), options.end());
    const auto r = RunKelvomar(args, Environment({"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy",
                                                  "XDG_STATE_HOME=" + dir.File("")}));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
  }
  EXPECT_TRUE(Untouched(path) == before);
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
