// A run that is unseen up to a check point and then handed to its host: the
// step that resuming a game (and seeking in one, and taking one over) stands
// on. Unseen, the game runs exactly as it would in sight; the host sees it
// first where a run limit of the same number stops (after that check point's
// handlers, and their own check points), and from there on as usual.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/game.h"
#include "platform/pc.h"
#include "tests/run_binary.h"
#include "tests/test_machine.h"

namespace kelvomar {
namespace {

using platform::PcKey;
using platform::ReplayPress;

std::vector<ReplayPress> LoadedPlay() {
  const std::string text = tests::TempDir::Read(KELVOMAR_FIXTURES "/loaded_play.replay");
  std::vector<ReplayPress> presses;
  platform::ReplayError bad;
  EXPECT_TRUE(platform::ParseReplay(text, presses, bad)) << bad.message;
  return presses;
}

// A host that notes where and what it was shown, and may press a key at its
// first call.
struct WatchingHost final : platform::Host {
  std::vector<std::uint64_t> syncsAt;  // the check points of its calls
  platform::Page firstPage;
  const platform::Pc* pc = nullptr;
  std::optional<PcKey> pressFirst;
  platform::SyncResult Sync(std::uint64_t nowUs, const platform::Page& page,
                            platform::PressSink& presses) override {
    if (syncsAt.empty()) {
      firstPage = page;
      if (pressFirst) presses.Press(*pressFirst);
    }
    syncsAt.push_back(pc->checkPoints());
    return {nowUs + 8'000, false};
  }
  void StartTone(std::uint64_t, int, std::uint64_t) override {}
  void SilenceTone(std::uint64_t) override {}
};

struct LogTaker final : platform::PlayLog {
  std::vector<ReplayPress> delivered;
  std::vector<std::uint64_t> reached;
  void Delivered(const ReplayPress& press) override { delivered.push_back(press); }
  void Reached(std::uint64_t checkPoint, std::uint64_t) override { reached.push_back(checkPoint); }
};

struct WatchedRun {
  WatchingHost host;
  LogTaker log;
  tests::TraceCapture trace;
  std::unique_ptr<platform::Pc> pc;
  std::unique_ptr<game::Game> game;
  WatchedRun(std::vector<ReplayPress> presses, std::uint64_t handOverAt, std::uint64_t until) {
    platform::PcOptions options;
    options.host = &host;
    options.log = &log;
    options.trace = trace.file();
    options.replay = std::move(presses);
    options.handOverAt = handOverAt;
    options.until = until;
    pc = std::make_unique<platform::Pc>(std::move(options));
    host.pc = pc.get();
    game = std::make_unique<game::Game>(*pc);
    try {
      game->Run();
    } catch (const platform::ProgramEnd&) {
    } catch (const platform::RunLimitReached&) {
    }
  }
};

TEST(HandOver, UnseenTheGameRunsAsInSightAndTheHostFirstSeesItAfterThatCheckPoint) {
  const std::vector<ReplayPress> presses = LoadedPlay();
  constexpr std::uint64_t kUntil = 20'400;
  WatchedRun straight(presses, 0, kUntil);
  // At the title, among its tones, in play between presses and on a press.
  for (const std::uint64_t at : std::initializer_list<std::uint64_t>{1, 31, 1559, 1560, 5003, 17790, kUntil - 1}) {
    WatchedRun limited(presses, 0, at);
    WatchedRun handed(presses, at, kUntil);
    const std::string where = "hand-over at " + std::to_string(at);
    EXPECT_EQ(handed.trace.Text(), straight.trace.Text()) << where;
    // Where the limit stops: after a handler's own check points, when one
    // runs at that check point.
    const std::uint64_t stop = limited.pc->checkPoints();
    ASSERT_FALSE(handed.host.syncsAt.empty()) << where;
    EXPECT_EQ(handed.host.syncsAt.front(), stop) << where;
    EXPECT_TRUE(handed.host.firstPage == limited.pc->page()) << where;
    // Nothing before the hand-over reaches the host or the log.
    EXPECT_EQ(handed.log.reached.front(), stop) << where;
    for (const ReplayPress& press : handed.log.delivered) {
      EXPECT_GT(press.checkPoint, stop) << where;
    }
    std::size_t after = 0;
    for (const ReplayPress& press : presses) after += press.checkPoint > stop ? 1 : 0;
    EXPECT_EQ(handed.log.delivered.size(), after) << where;
  }
}

// Right after the hand-over the host's keys are the game's: a press handed
// over at the host's first call arrives at the next check point.
TEST(HandOver, TheHostsKeysArriveAtTheNextCheckPoint) {
  WatchingHost host;
  host.pressFirst = PcKey::Function(5);
  LogTaker log;
  platform::PcOptions options;
  options.host = &host;
  options.log = &log;
  options.replay = LoadedPlay();
  options.handOverAt = 3000;
  auto pc = std::make_unique<platform::Pc>(std::move(options));
  host.pc = pc.get();
  auto game = std::make_unique<game::Game>(*pc);
  EXPECT_THROW(game->Run(), platform::ProgramEnd);
  EXPECT_EQ(pc->endReason(), platform::EndReason::kEndProgram);
  ASSERT_FALSE(log.delivered.empty());
  const std::uint64_t handedAt = host.syncsAt.front();
  EXPECT_EQ(log.delivered.front(), (ReplayPress{handedAt + 1, PcKey::Function(5)}));
  EXPECT_GT(pc->checkPoints(), handedAt + 1);  // the panic key's handler runs a check point
}

TEST(EndReason, SaysHowTheProgramEnded) {
  const struct {
    std::vector<ReplayPress> presses;
    std::uint64_t until;
    platform::EndReason reason;
  } cases[] = {
      {{{200, PcKey::Function(5)}}, 100'000, platform::EndReason::kEndProgram},
      {{{200, {}, true}}, 100'000, platform::EndReason::kHostRequest},
      {{}, 500, platform::EndReason::kRunning},
  };
  for (const auto& c : cases) {
    WatchedRun run(c.presses, 0, c.until);
    EXPECT_EQ(run.pc->endReason(), c.reason);
  }
  // The break key, in play before a hit's tone.
  std::vector<ReplayPress> presses = LoadedPlay();
  std::erase_if(presses, [](const ReplayPress& p) { return p.checkPoint >= 17'000; });
  presses.push_back({17'000, PcKey::Break()});
  EXPECT_EQ(WatchedRun(presses, 0, 100'000).pc->endReason(), platform::EndReason::kBreak);
}

}  // namespace
}  // namespace kelvomar
