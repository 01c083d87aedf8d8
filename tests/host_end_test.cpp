// Ends that the host asks for (the window closed, SIGINT, SIGTERM) are taken
// at a check point and recorded there as "Quit", so that a recording replays
// to exactly the same end: the same trace, EndProgram last.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/game.h"
#include "platform/pc.h"
#include "tests/test_machine.h"

namespace kelvomar {
namespace {

// A host that asks the program to end at its endAt-th call of Sync, and
// notes whether that call was a tone's wait (a tone starts right after it)
// rather than a check point.
struct EndingHost final : platform::Host {
  explicit EndingHost(int at) : endAt(at) {}
  int endAt;
  int syncs = 0;
  bool endAsked = false;
  bool endAskedAtTone = false;
  platform::SyncResult Sync(std::uint64_t nowUs, const platform::Page&,
                            platform::PressSink& presses) override {
    ++syncs;
    if (syncs == endAt - 1) {
      presses.Press(platform::PcKey::Character('N'));  // a press just before the end
    }
    endAsked = endAsked || syncs >= endAt;
    return {nowUs + 8'000, endAsked};
  }
  void StartTone(std::uint64_t, int, std::uint64_t) override {
    endAskedAtTone = endAskedAtTone || (endAsked && syncs == endAt);
  }
  void SilenceTone(std::uint64_t) override {}
};

TEST(HostEnd, ARecordedEndReplaysToTheSameTrace) {
  int atTone = 0;
  int atCheckPoint = 0;
  for (int endAt = 2; endAt < 400; endAt += 3) {
    EndingHost live(endAt);
    tests::TraceCapture liveTrace;
    tests::TraceCapture record;
    platform::PcOptions options;
    options.host = &live;
    options.trace = liveTrace.file();
    options.record = record.file();
    {
      platform::Pc pc(std::move(options));
      auto game = std::make_unique<game::Game>(pc);
      EXPECT_THROW(game->Run(), platform::ProgramEnd) << endAt;
    }
    (live.endAskedAtTone ? atTone : atCheckPoint) += 1;

    std::vector<platform::ReplayPress> presses;
    platform::ReplayError error;
    ASSERT_TRUE(platform::ParseReplay(record.Text(), presses, error)) << error.message;
    ASSERT_FALSE(presses.empty());
    EXPECT_TRUE(presses.back().quit) << record.Text();
    tests::TestMachine replay(presses);
    auto game = std::make_unique<game::Game>(*replay.pc);
    EXPECT_THROW(game->Run(), platform::ProgramEnd) << endAt;
    EXPECT_EQ(replay.trace.Text(), liveTrace.Text()) << endAt;
    const auto lines = replay.trace.Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), std::to_string(presses.back().checkPoint) + " EndProgram");
  }
  // Both kinds of moment were tried: a check point, and a tone's wait.
  EXPECT_GT(atTone, 0);
  EXPECT_GT(atCheckPoint, 0);
}

}  // namespace
}  // namespace kelvomar
