// Watching a game: the watching keys, the moves through a game, and the
// pictures F12 takes while watching, each the very page that a straight
// replay limited to the check point it names ends on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <deque>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "app/games_folder.h"
#include "app/watch_game.h"
#include "game/game.h"
#include "host/keys/watch_keys.h"
#include "host/paced/watching.h"
#include "host/picture/screenshot_files.h"
#include "platform/pc.h"
#include "recording/kept_game.h"
#include "tests/run_binary.h"

namespace kelvomar {
namespace {

using host::HostEvent;
using host::HostKey;
using host::WatchCommand;
using Kind = WatchCommand::Kind;
using platform::PcKey;
using platform::ReplayPress;
using tests::TempDir;

constexpr std::int64_t kSecond = host::kSecondUs;

TEST(WatchKeys, OneTableForEveryHost) {
  const struct {
    HostKey key;
    host::KeyMods mods;
    WatchCommand expected;
  } cases[] = {
      {HostKey::kSpace, {}, {Kind::kPauseOrPlay, 0}},
      {HostKey::kLeft, {}, {Kind::kSeekBy, -5 * kSecond}},
      {HostKey::kRight, {true, false, false, false}, {Kind::kSeekBy, 5 * kSecond}},
      {HostKey::kPageUp, {}, {Kind::kSeekBy, -60 * kSecond}},
      {HostKey::kPageDown, {}, {Kind::kSeekBy, 60 * kSecond}},
      {HostKey::kHome, {}, {Kind::kSeekTo, 0}},
      {HostKey::kEnd, {}, {Kind::kSeekToEnd, 0}},
      {host::CharacterKey('4'), {}, {Kind::kSpeed, 4}},
      {host::CharacterKey('8'), {}, {Kind::kSpeed, 8}},
      {host::CharacterKey('t'), {false, false, false, true}, {Kind::kTakeOver, 0}},
      // Not watching keys: the host's own, other digits, and Ctrl or Alt held.
      {host::CharacterKey('3'), {}, {}},
      {HostKey::kF12, {}, {}},
      {HostKey::kPause, {}, {}},
      {HostKey::kReturn, {false, false, true, false}, {}},
      {HostKey::kLeft, {false, true, false, false}, {}},
      {host::CharacterKey('t'), {false, false, true, false}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(host::MapWatchKey(c.key, c.mods), c.expected) << static_cast<int>(c.key);
  }
}

TEST(Watching, PlayTimeReadsAsMinutesAndSeconds) {
  const struct {
    std::uint64_t us;
    const char* text;
  } cases[] = {{0, "0:00"}, {999'999, "0:00"}, {65'000'000, "1:05"}, {3'700'000'000, "61:40"}};
  for (const auto& c : cases) {
    char text[host::kPlayTimeMax];
    host::FormatPlayTime(c.us, text);
    EXPECT_STREQ(text, c.text);
  }
}

// A timeline of 100 s, a check point every 10 ms of play, cut at the end.
host::GameTimeline HundredSeconds() {
  host::GameTimeline timeline;
  for (std::uint64_t us = 0; us <= 100 * kSecond; us += 100'000) {
    timeline.moments.push_back({us, us / 10'000 + 1});
  }
  timeline.lengthUs = 100 * kSecond;
  timeline.endCheckPoint = 10'001;
  return timeline;
}

TEST(Watching, SeeksStayWithinTheGameAndAddUpBeforeTheRun) {
  host::Watching watching(HundredSeconds());
  EXPECT_TRUE(watching.Apply({Kind::kSeekBy, -5 * kSecond}, 2 * kSecond));
  EXPECT_EQ(watching.handOverAt(), 1u);  // not before the start
  EXPECT_EQ(watching.Status(0).positionUs, 0u);
  // Held keys before the run is made: each seek goes on from the last.
  EXPECT_TRUE(watching.Apply({Kind::kSeekBy, 60 * kSecond}, 0));
  EXPECT_TRUE(watching.Apply({Kind::kSeekBy, 5 * kSecond}, 0));
  EXPECT_EQ(watching.handOverAt(), 6'501u);
  EXPECT_EQ(watching.Status(0).positionUs, 65u * kSecond);
  EXPECT_TRUE(watching.Apply({Kind::kSeekBy, 60 * kSecond}, 0));
  EXPECT_EQ(watching.handOverAt(), 10'001u);  // not past the end
  EXPECT_TRUE(watching.Apply({Kind::kSeekTo, 30 * kSecond}, 0));
  EXPECT_EQ(watching.handOverAt(), 3'001u);
  EXPECT_TRUE(watching.Apply({Kind::kSeekToEnd, 0}, 0));
  EXPECT_EQ(watching.handOverAt(), 10'001u);
  watching.Apply({Kind::kSpeed, 3}, 0);
  EXPECT_EQ(watching.speed(), 1);  // 1, 2, 4 or 8 only
  watching.Apply({Kind::kSpeed, 4}, 0);
  EXPECT_EQ(watching.speed(), 4);
}

TEST(Watching, APauseRightAfterAMoveStaysOnThePageItArrivedAt) {
  host::Watching watching(HundredSeconds());
  platform::SilentHost silent;
  platform::PcOptions options;
  options.host = &silent;
  platform::Pc pc(std::move(options));
  watching.Apply({Kind::kSeekTo, 10 * kSecond}, 0);
  watching.NewRun(pc);
  ASSERT_TRUE(watching.Arrive());
  EXPECT_FALSE(watching.Apply({Kind::kPauseOrPlay, 0}, 10 * kSecond));  // no run needed
  EXPECT_TRUE(watching.paused());
  EXPECT_EQ(watching.Status(10 * kSecond).checkPoint, 1'001u);
  EXPECT_TRUE(watching.WantPicture(10 * kSecond));
  // Moved to the end while paused: the game is at its end, as one played
  // there is, and Play starts it again.
  EXPECT_TRUE(watching.Apply({Kind::kSeekToEnd, 0}, 10 * kSecond));
  watching.NewRun(pc);
  ASSERT_TRUE(watching.Arrive());
  EXPECT_TRUE(watching.Status(0).atEnd);
  EXPECT_EQ(watching.Status(0).checkPoint, 10'001u);
  EXPECT_TRUE(watching.Apply({Kind::kPauseOrPlay, 0}, 0));
  EXPECT_EQ(watching.handOverAt(), 1u);
  // At the end of a game that ended there is nothing to take over.
  host::GameTimeline ended = HundredSeconds();
  ended.ended = true;
  host::Watching over(ended);
  over.NewRun(pc);
  over.ArriveAtEnd();
  EXPECT_FALSE(over.Apply({Kind::kTakeOver, 0}, 0));
  EXPECT_EQ(over.takeOverAt(), 0u);
}

// ---- Whole games watched through scripted parts ------------------------------

// Real time that moves only when the host sleeps.
struct FakeClock final : host::Clock {
  std::uint64_t now = 1'000'000;
  std::uint64_t NowUs() override { return now; }
  void SleepUntilUs(std::uint64_t us) override { now = std::max(now, us); }
};

// The watcher's keys, each some polls after the one before; while the game
// is paused the next one comes at once; once none are left, the window
// closes.
struct WatcherKeys final : host::EventSource {
  struct Step {
    int afterPolls;
    HostKey key;
  };
  std::deque<Step> script;
  int polls = 0;
  bool Poll(HostEvent& event) override {
    if (script.empty() || ++polls < script.front().afterPolls) {
      return false;
    }
    Take(event);
    return true;
  }
  bool Wait(HostEvent& event, int) override {
    if (script.empty()) {
      event = {HostEvent::Kind::kQuit, {}, false};
    } else {
      Take(event);
    }
    return true;
  }
  void Take(HostEvent& event) {
    const HostKey key = script.front().key;
    script.pop_front();
    polls = 0;
    event = {HostEvent::Kind::kKey, host::MapKey(key, {}), false, 0, host::MapWatchKey(key, {})};
  }
};

// Everything written to file so far.
std::string ReadAll(std::FILE* file) {
  std::fflush(file);
  std::rewind(file);
  std::string text;
  for (int c; (c = std::fgetc(file)) != EOF;) text.push_back(static_cast<char>(c));
  return text;
}

// F12's pictures as the window saves them: PNG files and a line each.
struct PictureFolder final : host::Display {
  explicit PictureFolder(const TempDir& dir) : lines(std::tmpfile()), files(dir.File(""), lines) {}
  ~PictureFolder() override { std::fclose(lines); }
  void Present(const platform::Page&, bool) override {}
  void ToggleFullscreen() override {}
  double RefreshHz() const override { return 60; }
  void SavePicture(const platform::Page& page, std::uint64_t checkPoint) override {
    files.Save(page, checkPoint);
  }
  void ShowWatch(const host::WatchStatus& status) override {
    shown = status;
    statuses.push_back(status);
  }
  std::string Lines() { return ReadAll(lines); }
  std::FILE* lines;
  host::ScreenshotFiles files;
  host::WatchStatus shown;
  std::vector<host::WatchStatus> statuses;  // every one shown, in order
};

struct Watcher final : host::Backend {
  explicit Watcher(const TempDir& dir) : display_(dir) {}
  host::EventSource& events() override { return keys; }
  host::Display& display() override { return display_; }
  host::Speaker& speaker() override { return speaker_; }
  host::Clock& clock() override { return clock_; }
  WatcherKeys keys;
  PictureFolder display_;
  host::SilentSpeaker speaker_;
  FakeClock clock_;
};

// A loaded game: straight to play, F10 every 40 check points, and at the
// end F5, or nothing (a game cut off where its file stops).
recording::GamePresses LoadedGame(bool endsByF5) {
  recording::GamePresses game;
  game.presses.push_back({1, PcKey::Character('n')});
  for (std::uint64_t at = 3'000; at < 150'000; at += 40) {
    game.presses.push_back({at, PcKey::Function(10)});
  }
  if (endsByF5) game.presses.push_back({150'000, PcKey::Function(5)});
  game.playedTo = endsByF5 ? 150'000 : 149'960;
  return game;
}

std::string WriteScript(const TempDir& dir, const recording::GamePresses& game) {
  const std::string path = dir.File("game.txt");
  std::FILE* out = std::fopen(path.c_str(), "w");
  for (const ReplayPress& press : game.presses) {
    platform::WriteReplayLine(out, press);
  }
  std::fclose(out);
  return path;
}

TEST(Watching, EveryPictureIsTheReplayLimitedToTheCheckPointItNames) {
  using K = HostKey;
  const struct {
    const char* name;
    bool endsByF5;
    std::vector<WatcherKeys::Step> keys;
    int pictures;
  } cases[] = {
      {"paused at once", true, {{1, K::kSpace}, {1, K::kF12}}, 1},
      {"a minute on, playing", true, {{1, K::kPageDown}, {200, K::kF12}}, 1},
      {"on and back, paused", false,
       {{1, K::kPageDown}, {1, K::kPageDown}, {50, K::kLeft}, {1, K::kLeft}, {1, K::kSpace},
        {1, K::kF12}, {1, K::kRight}, {1, K::kF12}},
       2},
      {"played on after a pause, faster", true,
       {{300, K::kSpace}, {1, K::kF12}, {1, host::CharacterKey('8')}, {1, K::kSpace}, {400, K::kF12}},
       2},
      {"the end, ended by F5", true, {{1, K::kEnd}, {1, K::kF12}}, 1},
      {"the end, cut off", false, {{1, K::kEnd}, {1, K::kF12}, {1, K::kHome}, {1, K::kF12}}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const recording::GamePresses game = LoadedGame(c.endsByF5);
    const std::string script = WriteScript(dir, game);
    Watcher watcher(dir);
    watcher.keys.script.assign(c.keys.begin(), c.keys.end());
    host::Watching watching(app::MeasureGame(game));
    EXPECT_EQ(app::WatchAndPlay(game, watching, watcher, "", stdout, stderr), 0);

    const std::string lines = watcher.display_.Lines();
    const std::regex saved(R"(kelvomar: screenshot saved as (.*kelvomar-\d+\.png): the page at --until (\d+))");
    int pictures = 0;
    for (std::sregex_iterator m(lines.begin(), lines.end(), saved), end; m != end; ++m) {
      ++pictures;
      const std::string straight = dir.File("straight-" + std::to_string(pictures) + ".png");
      const auto run = tests::RunKelvomar(
          {"--headless", "--replay", script, "--until", (*m)[2].str(), "--screenshot", straight});
      ASSERT_EQ(run.exitCode, 0) << run.err;
      EXPECT_EQ(TempDir::Read((*m)[1].str()), TempDir::Read(straight)) << (*m)[0].str();
    }
    EXPECT_EQ(pictures, c.pictures) << lines;
  }
}

TEST(Watching, ThePositionFollowsPlayAndASeekGoesFromIt) {
  using K = HostKey;
  TempDir dir;
  const recording::GamePresses game = LoadedGame(true);
  Watcher watcher(dir);
  watcher.keys.script = {{400, K::kSpace}, {1, K::kRight}};
  host::Watching watching(app::MeasureGame(game));
  EXPECT_EQ(app::WatchAndPlay(game, watching, watcher, "", stdout, stderr), 0);

  const auto& shown = watcher.display_.statuses;
  const auto paused = std::find_if(shown.begin(), shown.end(),
                                   [](const host::WatchStatus& s) { return s.paused; });
  ASSERT_NE(paused, shown.end());
  const std::uint64_t pausedAt = paused->positionUs;
  EXPECT_GT(pausedAt, 2u * kSecond);  // played on for a while first
  // Five seconds on from there, within a noted moment of the game's (the
  // window closing afterwards shows the end).
  const auto moved = std::find_if(paused, shown.end(), [pausedAt](const host::WatchStatus& s) {
    return s.positionUs != pausedAt;
  });
  ASSERT_NE(moved, shown.end());
  EXPECT_TRUE(moved->paused);
  EXPECT_LE(moved->positionUs, pausedAt + 5 * kSecond);
  EXPECT_GE(moved->positionUs + 2 * host::GameTimeline::kMomentEveryUs, pausedAt + 5 * kSecond);
  // Only the last says the game waits at its end.
  EXPECT_FALSE(moved->atEnd);
  EXPECT_TRUE(shown.back().atEnd);
  EXPECT_EQ(shown.back().positionUs, shown.back().lengthUs);
}

TEST(Watching, ATakenOverGameIsKeptAndReplaysToItsSummary) {
  using K = HostKey;
  TempDir dir;
  const recording::GamePresses game = LoadedGame(true);
  Watcher watcher(dir);
  watcher.keys.script = {{1, K::kPageDown}, {1, host::CharacterKey('t')}, {30, K::kF10},
                         {30, K::kDown},    {30, K::kF10},                {100, K::kF5}};
  std::FILE* out = std::tmpfile();
  host::Watching watching(app::MeasureGame(game));
  EXPECT_EQ(app::WatchAndPlay(game, watching, watcher, dir.File("games"), out, stderr), 0);
  const std::string summary = ReadAll(out);
  std::fclose(out);
  EXPECT_NE(summary.find(" end F5 "), std::string::npos) << summary;

  const auto kept = app::ListKeptGames(dir.File("games"));
  ASSERT_EQ(kept.size(), 1u);
  const auto verified = tests::RunKelvomar({"--verify", kept[0].path});
  EXPECT_EQ(verified.exitCode, 0) << verified.err;
  EXPECT_EQ(verified.out, summary);

  // The watched presses up to the moment taken, then the player's.
  recording::KeptGame read;
  platform::ReplayError bad;
  ASSERT_TRUE(recording::ReadKeptGame(TempDir::Read(kept[0].path), read, bad)) << bad.message;
  const std::vector<ReplayPress>& presses = read.game.presses;
  ASSERT_GE(presses.size(), 4u);
  const std::size_t watched = presses.size() - 4;
  EXPECT_GT(watched, 1'000u);  // a minute of play and more
  EXPECT_TRUE(std::equal(presses.begin(), presses.begin() + static_cast<std::ptrdiff_t>(watched),
                         game.presses.begin()));
  const PcKey players[] = {PcKey::Function(10), PcKey::Down(), PcKey::Function(10),
                           PcKey::Function(5)};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(presses[watched + i].key, players[i]) << i;
  }
  EXPECT_GT(presses[watched].checkPoint, presses[watched - 1].checkPoint);
}

// Taken over, the game goes at the player's pace, whatever speed it was
// watched at: the player's first press comes as much play after the moment
// taken as it does when the game was watched at its own pace.
TEST(Watching, ATakenOverGameGoesAtThePlayersPace) {
  using K = HostKey;
  const auto playAfterTakingOver = [](std::vector<WatcherKeys::Step> watched) {
    TempDir dir;
    const recording::GamePresses game = LoadedGame(true);
    Watcher watcher(dir);
    watcher.keys.script.assign(watched.begin(), watched.end());
    watcher.keys.script.push_back({1, host::CharacterKey('t')});
    watcher.keys.script.push_back({50, K::kUp});
    watcher.keys.script.push_back({1, K::kF5});
    std::FILE* out = std::tmpfile();
    host::Watching watching(app::MeasureGame(game));
    EXPECT_EQ(app::WatchAndPlay(game, watching, watcher, dir.File("games"), out, stderr), 0);
    std::fclose(out);
    recording::KeptGame kept;
    platform::ReplayError bad;
    const auto games = app::ListKeptGames(dir.File("games"));
    EXPECT_EQ(games.size(), 1u);
    if (games.empty() || !recording::ReadKeptGame(TempDir::Read(games[0].path), kept, bad)) {
      return std::uint64_t{0};
    }
    const auto up = std::find_if(kept.game.presses.begin(), kept.game.presses.end(),
                                 [](const ReplayPress& p) { return p.key == PcKey::Up(); });
    EXPECT_NE(up, kept.game.presses.end());
    EXPECT_NE(up, kept.game.presses.begin());
    return up == kept.game.presses.end() || up == kept.game.presses.begin()
               ? std::uint64_t{0}
               : up->checkPoint - watching.takeOverAt();
  };
  const std::uint64_t atItsOwnPace = playAfterTakingOver({{1, K::kPageDown}, {1, K::kSpace}});
  EXPECT_GT(atItsOwnPace, 0u);
  EXPECT_EQ(playAfterTakingOver({{1, K::kPageDown}, {1, host::CharacterKey('8')}, {1, K::kSpace}}),
            atItsOwnPace);
}

}  // namespace
}  // namespace kelvomar
