// Games as their presses on the command line: --verify's summary, --link,
// links wherever a replay script goes, the kept games' folder and --games.
// (Games kept by a window, and --resume: sdl_kept_games_test.cpp.)

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "app/games_folder.h"
#include "host/picture/png.h"
#include "platform/version.h"
#include "tests/page_text.h"
#include "tests/run_binary.h"

namespace kelvomar {
namespace {

using tests::RunKelvomar;
using tests::SplitLines;
using tests::TempDir;

const std::string kFixtures = KELVOMAR_FIXTURES;
// The golden page of loaded play is its page at this check point.
constexpr char kGoldenUntil[] = "20400";

// The SHA-256 of bytes, by the system's own tool rather than ours.
std::string SystemSha256(const TempDir& dir, const std::string& bytes) {
  const std::string path = dir.Write("bytes.bin", bytes);
  const std::string command = "sha256sum " + path;
  std::FILE* pipe = popen(command.c_str(), "r");
  char line[200] = {};
  const bool read = pipe != nullptr && std::fgets(line, sizeof line, pipe) != nullptr;
  if (pipe != nullptr) pclose(pipe);
  return read ? std::string(line).substr(0, 64) : "";
}

// The status line's number after a label, as the page shows it.
std::string NumberAfter(const std::string& row, const std::string& label) {
  const std::size_t at = row.find(label);
  if (at == std::string::npos) return "?";
  const std::size_t start = row.find_first_not_of(' ', at + label.size());
  return row.substr(start, row.find(' ', start) - start);
}

// --verify prints the score and the page that a replay to the same check
// point shows: here the golden picture of loaded play, its hash taken by
// sha256sum over the page packed pixel by pixel, its score and submarines
// read off its status line.
TEST(Verify, TheSummaryIsThePageAndScoreOfTheReplay) {
  TempDir dir;
  const std::string script =
      dir.Write("loaded.txt", TempDir::Read(kFixtures + "/loaded_play.replay") + "# at " +
                                  kGoldenUntil + "\n");
  const auto r = RunKelvomar({"--verify", script});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");

  platform::Page page;
  std::string error;
  ASSERT_TRUE(host::ReadPagePng(kFixtures + "/loaded_play.png", page, error)) << error;
  std::string bytes(platform::Page::kBytesPerRow * platform::Page::kHeight, '\0');
  for (int y = 0; y < platform::Page::kHeight; ++y) {
    for (int x = 0; x < platform::Page::kWidth; ++x) {
      if (page.Pixel(x, y) != 0) {
        bytes[static_cast<std::size_t>(y * 80 + x / 8)] |= static_cast<char>(0x80 >> (x % 8));
      }
    }
  }
  const std::string status = tests::RowText(page, 25);
  const std::string score = NumberAfter(status, "Score:");
  ASSERT_NE(score, "0") << status;  // loaded play has hit submarines by then
  const std::regex form("score " + score + " submarines " + NumberAfter(status, "Subs:") +
                        " checkpoints " + kGoldenUntil + " seconds [0-9]+\\.[0-9] end cut page " +
                        SystemSha256(dir, bytes) + "\n");
  EXPECT_TRUE(std::regex_match(r.out, form)) << r.out << status;

  // The same game as a link, whole or from "g=", verifies to the same line.
  const auto link = RunKelvomar({"--link", script});
  ASSERT_EQ(link.exitCode, 0) << link.err;
  ASSERT_EQ(link.out.rfind("http://127.0.0.1:8080/#g=1", 0), 0u) << link.out;
  const std::string whole = link.out.substr(0, link.out.size() - 1);
  EXPECT_EQ(RunKelvomar({"--verify", whole}).out, r.out);
  EXPECT_EQ(RunKelvomar({"--verify", whole.substr(whole.find("g="))}).out, r.out);
  // ... and replays to the same page.
  const auto replayed = RunKelvomar({"--headless", "--replay", whole, "--until", kGoldenUntil,
                                     "--screenshot", dir.File("link.png")});
  ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
  platform::Page fromLink;
  ASSERT_TRUE(host::ReadPagePng(dir.File("link.png"), fromLink, error)) << error;
  EXPECT_TRUE(fromLink == page);
}

TEST(Verify, ABadScriptOrLinkIsExit2WithOneLine) {
  TempDir dir;
  const std::string bad = dir.Write("bad.txt", "1 N\n200 Nope\n");
  const struct {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{"--verify", bad}, bad + ":2: unknown key"},
      {{"--verify", dir.File("missing.txt")}, "cannot read"},
      {{"--verify", "g=1B"}, "bad link: truncated"},
      {{"--verify", "http://127.0.0.1:8080/#g=9AA"}, "bad link: unknown format tag \"9\""},
      {{"--link", "g=1B!"}, "bad link: bad character \"!\""},
      {{"--headless", "--replay", "#g=1gA"}, "bad link: press 1: truncated"},
      {{"--verify", bad, "--replay", bad}, "--verify and --replay cannot be combined"},
      {{"--link", bad, "--verify", bad}, "--verify and --link cannot be combined"},
      {{"--resume", "--headless"}, "--resume and --headless cannot be combined"},
      {{"--games", "--until", "5"}, "--games and --until cannot be combined"},
      {{"--link", bad, "--site", "javascript:alert(1)"}, "is not an http or https address"},
      {{"--link", bad, "--site", "file:///etc/passwd"}, "is not an http or https address"},
  };
  for (const auto& c : cases) {
    const auto r = RunKelvomar(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.says;
    EXPECT_EQ(r.out, "") << c.says;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(SplitLines(r.err).front().rfind("kelvomar: ", 0), 0u) << r.err;
  }
}

// A file or a link may say that a game goes on for ever: a press, a "# at"
// line or a link's end of play far ahead. What plays a game unseen to its
// end refuses it at once instead of running as long as it says; --link and
// --replay, which run nothing to an end, still take it.
TEST(Verify, AGameThatSaysItRunsForEverIsRefused) {
  TempDir dir;
  const std::string far = "999999999999999";
  const std::string progress = dir.Write("at.txt", "1 N\n5000 F10\n# at " + far + "\n");
  const std::string press = dir.Write("press.txt", "1 N\n" + far + " F10\n");
  const auto linked = RunKelvomar({"--link", progress});
  ASSERT_EQ(linked.exitCode, 0) << linked.err;
  const std::string link = linked.out.substr(0, linked.out.size() - 1);
  const std::string past = "it runs to check point " + far +
                           "; no game is played through beyond check point 36000000, over ten "
                           "hours of play";
  const struct {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{"--verify", progress}, progress + ": " + past},
      {{"--verify", press}, press + ": " + past},
      {{"--verify", link}, "link: " + past},
      {{"--watch", link}, "link: " + past},  // said before a window is looked for
  };
  for (const auto& c : cases) {
    const auto r = RunKelvomar(c.args, {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
    EXPECT_EQ(r.exitCode, 2) << c.says << ": " << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "kelvomar: " + c.says + "\n");
  }
  const auto replayed = RunKelvomar({"--headless", "--replay", link, "--until", "6000"});
  EXPECT_EQ(replayed.exitCode, 0) << replayed.err;

  // Kept, unfinished: listed as such, and passed over by --resume.
  const std::string folder = dir.File("kelvomar/games");
  std::filesystem::create_directories(folder);
  const std::string kept = folder + "/" + app::FormatGameFileName({1'700'000'000, 1});
  std::filesystem::copy_file(progress, kept);
  const std::vector<std::string> env = {"XDG_DATA_HOME=" + dir.File(""), "TZ=UTC",
                                        "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
  const auto games = RunKelvomar({"--games"}, env);
  EXPECT_EQ(games.out, "1 2023-11-14 22:13:20 unreadable (" + past + ") " + kept + "\n");
  const auto resumed = RunKelvomar({"--resume"}, env);
  EXPECT_EQ(resumed.exitCode, 2);
  EXPECT_NE(resumed.err.find(kept + ": " + past + "; passed over"), std::string::npos)
      << resumed.err;
  EXPECT_NE(resumed.err.find("no game to resume in " + folder +
                             ": every kept game ended by F5 or the break key, or was passed over"),
            std::string::npos)
      << resumed.err;
}

TEST(Link, LeadsToTheSiteTheCommandLineOrTheSettingsName) {
  TempDir dir;
  const std::string script = dir.Write("r.txt", "1 N\n5000 F10\n");
  const auto given = RunKelvomar({"--link", script, "--site", "https://example.org/kelvomar/"});
  EXPECT_EQ(given.exitCode, 0) << given.err;
  EXPECT_EQ(given.out.rfind("https://example.org/kelvomar/#g=1", 0), 0u) << given.out;

  const std::string config = dir.Write("k.conf", "site = http://games.example:8000/\n");
  const auto set = RunKelvomar({"--link", script, "--config", config});
  EXPECT_EQ(set.out.rfind("http://games.example:8000/#g=", 0), 0u) << set.out;
  // A bad site in the settings is one warning, and the default stands.
  const std::string bad = dir.Write("bad.conf", "site = ftp://x/\n");
  const auto warned = RunKelvomar({"--link", script, "--config", bad});
  EXPECT_EQ(warned.exitCode, 0);
  EXPECT_EQ(warned.out.rfind("http://127.0.0.1:8080/#g=", 0), 0u) << warned.out;
  EXPECT_NE(warned.err.find(bad + ":1: site:"), std::string::npos) << warned.err;
}

// ---- The games' folder ------------------------------------------------------------

TEST(GamesFolder, NamesAreStartTimesAndNeverReplaceAnything) {
  EXPECT_EQ(app::FormatGameFileName({0, 1}), "1970-01-01T00-00-00Z.txt");
  EXPECT_EQ(app::FormatGameFileName({1'700'000'000, 3}), "2023-11-14T22-13-20Z-3.txt");
  for (const app::GameFileName name : {app::GameFileName{1'700'000'000, 1}, {1'700'000'000, 12}}) {
    EXPECT_EQ(app::ParseGameFileName(app::FormatGameFileName(name)), name);
  }
  for (const char* other : {"2023-11-14T22-13-20Z", "2023-02-31T00-00-00Z.txt",
                            "2023-11-14T22-13-20Z-1.txt", "2023-11-14T22-13-20Z-02.txt",
                            "notes.txt", "2023-11-14T22-13-20Z.txt~"}) {
    EXPECT_FALSE(app::ParseGameFileName(other)) << other;
  }

  TempDir dir;
  const std::string folder = dir.File("deep/kelvomar/games");
  std::string error;
  const std::time_t start = 1'700'000'000;
  auto first = app::KeptGameFile::Create(folder, start, error);
  ASSERT_NE(first, nullptr) << error;
  struct stat made {};
  ASSERT_EQ(stat(folder.c_str(), &made), 0);
  EXPECT_EQ(made.st_mode & 0777, 0700u);
  // A second game in the same second, with a link planted where the third
  // would go: each gets a file of its own, and the link's target is untouched.
  const std::string target = dir.Write("target.txt", "mine\n");
  std::filesystem::create_symlink(target, folder + "/" + app::FormatGameFileName({start, 3}));
  auto second = app::KeptGameFile::Create(folder, start, error);
  auto fourth = app::KeptGameFile::Create(folder, start, error);
  ASSERT_NE(second, nullptr) << error;
  ASSERT_NE(fourth, nullptr) << error;
  EXPECT_EQ(second->path(), folder + "/" + app::FormatGameFileName({start, 2}));
  EXPECT_EQ(fourth->path(), folder + "/" + app::FormatGameFileName({start, 4}));
  fourth->Append("1 N\n");
  EXPECT_EQ(TempDir::Read(target), "mine\n");
  // Listed newest first; the link is none of them.
  const auto listed = app::ListKeptGames(folder);
  std::vector<std::string> paths;
  for (const auto& game : listed) paths.push_back(game.path);
  EXPECT_EQ(paths, (std::vector<std::string>{fourth->path(), second->path(), first->path()}));
  // A file open for play is no game to take over from elsewhere.
  std::string text;
  EXPECT_EQ(app::KeptGameFile::Open(fourth->path(), text, error), nullptr);
  EXPECT_NE(error.find("being played"), std::string::npos) << error;
  fourth.reset();
  EXPECT_NE(app::KeptGameFile::Open(folder + "/" + app::FormatGameFileName({start, 4}), text, error),
            nullptr)
      << error;
  EXPECT_EQ(text, "1 N\n");
  EXPECT_EQ(app::KeptGameFile::Open(folder + "/" + app::FormatGameFileName({start, 3}), text, error),
            nullptr);
}

TEST(Games, ListsTheKeptGamesNewestFirst) {
  TempDir dir;
  const std::string folder = dir.File("kelvomar/games");
  std::filesystem::create_directories(folder);
  const std::string header = "# kelvomar " + std::string(platform::ProgramVersion()) + "\n";
  const std::string ended = header + "1 N\n4000 F5\n# at 4001\n# score 0 submarines 0 "
                            "checkpoints 4001 seconds 65.5 end F5 page " + std::string(64, '0') + "\n";
  const std::string closed = header + "1 N\n# at 3000\n3000 Quit\n# score 0 submarines 0 "
                             "checkpoints 3000 seconds 3725.0 end Quit page " + std::string(64, '0') + "\n";
  // Cut off by a crash: its summary is found by playing it, and a line
  // written only in part is no press.
  const std::string cut = header + "1 N\n# at 2000\n20";
  const auto put = [&](std::time_t start, const std::string& text) {
    std::ofstream(folder + "/" + app::FormatGameFileName({start, 1})) << text;
  };
  put(1'700'000'000, ended);
  put(1'700'000'100, closed);
  put(1'700'000'200, cut);
  put(1'700'000'300, "1 N\nbad line\n");
  std::ofstream(folder + "/notes.txt") << "not a game\n";

  const auto r = RunKelvomar({"--games"}, {"XDG_DATA_HOME=" + dir.File(""), "TZ=UTC"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto lines = SplitLines(r.out);
  ASSERT_EQ(lines.size(), 4u) << r.out;
  EXPECT_EQ(lines[0], "1 2023-11-14 22:18:20 unreadable (line 2: expected \"CHECKPOINT KEY\", a "
                      "check point number first) " + folder + "/2023-11-14T22-18-20Z.txt");
  const std::regex cutLine("2 2023-11-14 22:16:40 score 0 submarines 0 length 0:0[0-9] unfinished " +
                           folder + "/2023-11-14T22-16-40Z.txt");
  EXPECT_TRUE(std::regex_match(lines[1], cutLine)) << lines[1];
  EXPECT_EQ(lines[2], "3 2023-11-14 22:15:00 score 0 submarines 0 length 1:02:05 unfinished " +
                          folder + "/2023-11-14T22-15-00Z.txt");
  EXPECT_EQ(lines[3], "4 2023-11-14 22:13:20 score 0 submarines 0 length 1:05 finished " + folder +
                          "/2023-11-14T22-13-20Z.txt");

  const auto none = RunKelvomar({"--games"}, {"XDG_DATA_HOME=" + dir.File("empty")});
  EXPECT_EQ(none.exitCode, 0);
  EXPECT_EQ(none.out, "");
  EXPECT_NE(none.err.find("no kept games"), std::string::npos) << none.err;
  const auto nothing = RunKelvomar({"--resume"}, {"XDG_DATA_HOME=" + dir.File("empty")});
  EXPECT_EQ(nothing.exitCode, 2);
  EXPECT_EQ(nothing.err, "kelvomar: no game to resume in " + dir.File("empty/kelvomar/games") +
                             ": no game is kept there\n");
}

// Headless runs keep nothing.
TEST(Games, HeadlessRunsKeepNothing) {
  TempDir dir;
  const auto r = RunKelvomar({"--headless", "--until", "3000"}, {"XDG_DATA_HOME=" + dir.File("")});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_FALSE(std::filesystem::exists(dir.File("kelvomar")));
}

}  // namespace
}  // namespace kelvomar
