// Games kept by the window as they are played (SDL's dummy drivers): the
// kept file replays to the summary the game printed, survives a kill, and
// --resume continues it exactly where it stopped.

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/run_binary.h"

namespace kelvomar {
namespace {

using tests::RunKelvomar;
using tests::SplitLines;
using tests::TempDir;

struct Folder {
  TempDir dir;
  std::vector<std::string> Environment() const {
    return {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "XDG_DATA_HOME=" + dir.File(""),
            "XDG_CONFIG_HOME=" + dir.File("config")};
  }
  std::vector<std::string> Games() const {
    std::vector<std::string> games;
    std::error_code missing;
    for (const auto& entry : std::filesystem::directory_iterator(dir.File("kelvomar/games"), missing)) {
      games.push_back(entry.path().string());
    }
    return games;
  }
  // The game's text so far, "" while there is none.
  std::string Kept() const {
    const auto games = Games();
    return games.empty() ? "" : TempDir::Read(games.front());
  }
  std::string OnlyGame() const {
    const auto games = Games();
    EXPECT_EQ(games.size(), 1u);
    return games.empty() ? "" : games.front();
  }
};

std::string LastLine(const std::string& text) {
  const auto lines = SplitLines(text);
  return lines.empty() ? "" : lines.back();
}

// The kept file ends with the summary the window printed, and replays to it,
// whichever way the game ended.
TEST(KeptGames, AWindowsGameIsKeptWithTheSummaryItPrinted) {
  std::string loaded = TempDir::Read(KELVOMAR_FIXTURES "/loaded_play.replay");
  loaded = loaded.substr(0, loaded.find("\n17000 ") + 1);
  const struct {
    std::string script;
    const char* end;
  } cases[] = {
      {"200 N\n3000 F5\n", " end F5 "},
      {loaded + "17000 Break\n", " end Break "},  // ends at the next hit's tone
  };
  for (const auto& c : cases) {
    Folder folder;
    const std::string script = folder.dir.Write("r.txt", c.script);
    const auto r = RunKelvomar({"--replay", script, "--speed", "max"}, folder.Environment());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(SplitLines(r.out).size(), 1u) << r.out;
    EXPECT_NE(r.out.find(c.end), std::string::npos) << r.out;
    const std::string kept = TempDir::Read(folder.OnlyGame());
    EXPECT_EQ(kept.rfind("# kelvomar ", 0), 0u) << kept;
    EXPECT_EQ(LastLine(kept), "# " + LastLine(r.out));
    for (const std::string& line : SplitLines(c.script)) {
      if (line[0] != '#') {
        EXPECT_NE(kept.find("\n" + line + "\n"), std::string::npos) << line;
      }
    }
    EXPECT_EQ(RunKelvomar({"--verify", folder.OnlyGame()}).out, r.out);
    const auto games = RunKelvomar({"--games"}, folder.Environment());
    EXPECT_NE(games.out.find(" finished " + folder.OnlyGame()), std::string::npos) << games.out;
  }
}

TEST(KeptGames, NoKeepAndTheSettingKeepNothing) {
  Folder folder;
  const std::string script = folder.dir.Write("r.txt", "200 N\n3000 F5\n");
  const std::string config = folder.dir.Write("k.conf", "keep = no\n");
  for (const auto& args : {std::vector<std::string>{"--replay", script, "--speed", "max", "--no-keep"},
                           {"--replay", script, "--speed", "max", "--config", config}}) {
    const auto r = RunKelvomar(args, folder.Environment());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find(" end F5 "), std::string::npos) << r.out;  // still the summary
  }
  EXPECT_TRUE(folder.Games().empty());
}

// The play a resumed game should show: its presses to where it stopped
// (without a Quit), then nothing to the check point given.
std::string StraightTo(const Folder& folder, std::string presses, std::uint64_t until) {
  if (const auto quit = presses.find(" Quit\n"); quit != std::string::npos) {
    presses.erase(presses.rfind('\n', quit) + 1);
  }
  const std::string script = folder.dir.Write("straight.txt", presses + "# at " + std::to_string(until) + "\n");
  return RunKelvomar({"--verify", script}).out;
}

// Where the kept game stops: its last "# at" or press.
std::uint64_t KeptTo(const std::string& kept) {
  std::uint64_t to = 0;
  for (const std::string& line : SplitLines(kept)) {
    if (line.rfind("# at ", 0) == 0) to = std::max<std::uint64_t>(to, std::stoull(line.substr(5)));
    if (!line.empty() && line[0] != '#' && line.find(" Quit") == std::string::npos) {
      to = std::max<std::uint64_t>(to, std::stoull(line));
    }
  }
  return to;
}

// Resumes the newest unfinished game for a little while after where it stopped,
// and checks it against the same presses played straight.
void ResumeAndCompare(const Folder& folder, const std::string& before) {
  const std::string path = folder.OnlyGame();
  const std::uint64_t stopped = KeptTo(before);
  const std::uint64_t until = stopped + 3000;
  const auto resumed =
      RunKelvomar({"--resume", "--until", std::to_string(until), "--speed", "max"}, folder.Environment());
  ASSERT_EQ(resumed.exitCode, 0) << resumed.err;
  EXPECT_NE(resumed.out.find(" end cut "), std::string::npos) << resumed.out;
  EXPECT_EQ(resumed.out, StraightTo(folder, before, until)) << before;
  // One game, in the same file: all its presses, no Quit, the new summary.
  EXPECT_EQ(folder.OnlyGame(), path);
  const std::string after = TempDir::Read(path);
  EXPECT_EQ(after.find("Quit"), std::string::npos) << after;
  EXPECT_EQ(after.find("# kelvomar ", 1), std::string::npos) << after;
  EXPECT_EQ(RunKelvomar({"--verify", path}).out, resumed.out);
  for (const std::string& line : SplitLines(before)) {
    if (!line.empty() && line[0] != '#' && line.find("Quit") == std::string::npos) {
      EXPECT_NE(after.find(line + "\n"), std::string::npos) << line;
    }
  }
}

// Killed with SIGKILL, the game has on disk where it was, to within a second
// of play: each line is written the moment it is whole, and a line comes at
// least every half second of play. What survives replays, and resumes.
TEST(KeptGames, AKilledGameResumesWithinASecondOfPlayOfWhereItWas) {
  Folder folder;
  const std::string script = folder.dir.Write("r.txt", "200 N\n1900 F10\n2000 Up\n");
  using Clock = std::chrono::steady_clock;
  Clock::duration sinceWritten{};
  const auto killed = RunKelvomar({"--replay", script, "--speed", "1"}, folder.Environment(), [&](pid_t pid) {
    std::uintmax_t size = 0;
    Clock::time_point written = Clock::now();
    const Clock::time_point killAt = written + std::chrono::milliseconds(6000);
    while (Clock::now() < killAt) {
      std::error_code missing;
      const auto games = folder.Games();
      const auto now = games.empty() ? 0 : std::filesystem::file_size(games.front(), missing);
      if (now != size) {
        size = now;
        written = Clock::now();
      }
      usleep(2'000);
    }
    kill(pid, SIGKILL);
    sinceWritten = Clock::now() - written;
  });
  ASSERT_EQ(killed.exitCode, 128 + SIGKILL) << killed.err;
  // At one virtual second a real second, the play since the last line.
  EXPECT_LT(sinceWritten, std::chrono::milliseconds(1000));
  const std::string before = TempDir::Read(folder.OnlyGame());
  EXPECT_EQ(before.find("# score"), std::string::npos) << before;
  EXPECT_GT(KeptTo(before), 2000u) << before;
  // What the kill left replays, cut where it stops.
  const auto verified = RunKelvomar({"--verify", folder.OnlyGame()});
  EXPECT_NE(verified.out.find(" checkpoints " + std::to_string(KeptTo(before)) + " "),
            std::string::npos)
      << verified.out << before;
  ResumeAndCompare(folder, before);
}

// A closed window ends the game with Quit; resumed, it goes on exactly from
// there, the Quit itself not played.
TEST(KeptGames, AClosedWindowsGameResumesAtItsQuit) {
  Folder folder;
  const std::string script = folder.dir.Write("r.txt", "200 N\n2000 F10\n");
  const auto closed = RunKelvomar({"--replay", script, "--speed", "4"}, folder.Environment(), [&](pid_t pid) {
    for (int i = 0; i < 1000 && folder.Kept().find("\n2000 F10\n") == std::string::npos; ++i) {
      usleep(10'000);
    }
    kill(pid, SIGTERM);
  });
  ASSERT_EQ(closed.exitCode, 0) << closed.err;
  EXPECT_NE(closed.out.find(" end Quit "), std::string::npos) << closed.out;
  const std::string before = TempDir::Read(folder.OnlyGame());
  ASSERT_NE(before.find(" Quit\n"), std::string::npos) << before;
  ResumeAndCompare(folder, before);

  // A game the panic key ended is no game to resume.
  const std::string ended = folder.dir.Write("f5.txt", "200 N\n3000 F5\n");
  Folder finished;
  ASSERT_EQ(RunKelvomar({"--replay", ended, "--speed", "max"}, finished.Environment()).exitCode, 0);
  const auto none = RunKelvomar({"--resume"}, finished.Environment());
  EXPECT_EQ(none.exitCode, 2);
  EXPECT_NE(none.err.find("no game to resume"), std::string::npos) << none.err;
}

}  // namespace
}  // namespace kelvomar
