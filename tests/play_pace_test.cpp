// The pace of play on the virtual clock: the explosion's pause and one pass
// of the destroyer last about as long as on the old machine (within a
// quarter either way).

#include <gtest/gtest.h>

#include "tests/sea_game.h"

namespace kelvomar {
namespace {

using tests::SeaGame;

constexpr double kSeconds = 1e6;  // clock microseconds per second

TEST(PlayPace, ABlastPauseOf500CountsLastsAbout0_4Seconds) {
  SeaGame sea;
  const auto start = sea.pc->clockUs();
  sea.game.BlastPause();
  const double seconds = static_cast<double>(sea.pc->clockUs() - start) / kSeconds;
  EXPECT_NEAR(seconds, 0.4, 0.1);
}

// From the first image of one pass to the first image of the next, at the
// starting speed and with nothing dropped.
TEST(PlayPace, ADestroyerPassAtSpeed4LastsAbout8Seconds) {
  std::uint64_t passStarts[2] = {};
  {
    SeaGame sea(150 * 60);
    sea.RunLoop();
    const auto draws = sea.CheckPointsOf("PutImageXor", "imgShip 570 7");
    ASSERT_GE(draws.size(), 3u);  // pass 1 drawn and erased, pass 2 drawn
    passStarts[0] = SeaGame::FromLoopStart(draws[0]);
    passStarts[1] = SeaGame::FromLoopStart(draws[2]);
  }
  std::uint64_t clockAt[2] = {};
  for (int i = 0; i < 2; ++i) {
    SeaGame sea(passStarts[i]);
    sea.RunLoop();
    clockAt[i] = sea.pc->clockUs();
  }
  const double seconds = static_cast<double>(clockAt[1] - clockAt[0]) / kSeconds;
  EXPECT_NEAR(seconds, 8.0, 2.0);
  RecordProperty("pass_seconds", std::to_string(seconds));
}

}  // namespace
}  // namespace kelvomar
