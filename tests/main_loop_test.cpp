// The main loop: the destroyer's passes, the speed window and the F10 hold.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/page_text.h"
#include "tests/sea_game.h"

namespace kelvomar {
namespace {

using platform::PcKey;
using platform::ReplayPress;
using tests::SeaGame;

// ---- The destroyer's passes ---------------------------------------------------

struct PassCase {
  int speed;
  int frames;  // frames of one pass at this speed
  int lastX;   // where the last image of the pass stands
};
void PrintTo(const PassCase& c, std::ostream* os) { *os << "speed " << c.speed; }

class DestroyerPass : public ::testing::TestWithParam<PassCase> {};

// Every image is drawn and then erased at the same x one frame later, so the
// trace shows each x twice in a row: 570, 570, 570 - v, 570 - v, ..., the
// last x twice, and then 570 again with no erase of its own before it.
TEST_P(DestroyerPass, SailsFrom570DownAndStartsAgainWithoutAnErase) {
  const PassCase c = GetParam();
  SeaGame sea(static_cast<std::uint64_t>(c.frames + 2) * 60);
  sea.game.shipSpeed = c.speed;
  sea.RunLoop();

  std::vector<int> expected;
  for (int k = 0; k < c.frames; ++k) {
    expected.insert(expected.end(), 2, 570 - c.speed * k);
  }
  expected.insert(expected.end(), 2, 570);  // the next pass: draw, then the frame after erases

  std::vector<int> xs;
  for (const auto& at : sea.Images("imgShip")) {
    EXPECT_EQ(at.y, 7);
    xs.push_back(at.x);
  }
  ASSERT_GE(xs.size(), expected.size());
  xs.resize(expected.size());
  EXPECT_EQ(xs, expected);
  EXPECT_EQ(expected[expected.size() - 3], c.lastX);
}

// Speed 2 ends the pass on exactly 26 (28 - 2); speed 1 draws at 27 because
// 27 does not end it.
INSTANTIATE_TEST_SUITE_P(Speeds, DestroyerPass,
                         ::testing::Values(PassCase{4, 136, 30}, PassCase{1, 544, 27},
                                           PassCase{2, 272, 28}, PassCase{8, 68, 34}),
                         [](const auto& param_info) { return "Speed" + std::to_string(param_info.param.speed); });

TEST(DestroyerAtSpeedZero, StaysWhereItIsAndThePassNeverEnds) {
  SeaGame sea(50 * 60);
  sea.game.shipSpeed = 0;
  sea.RunLoop();
  const auto images = sea.Images("imgShip");
  ASSERT_GT(images.size(), 80u);
  for (const auto& at : images) EXPECT_EQ(at.x, 570);
}

// ---- The speed window ---------------------------------------------------------

struct SpeedCase {
  const char* name;
  int startSpeed;
  std::vector<PcKey> keys;  // pressed during the first frame, while both traps are held
  int endSpeed;
  const char* knots;        // what the status line shows from column 67
};
void PrintTo(const SpeedCase& c, std::ostream* os) { *os << c.name; }

class SpeedWindow : public ::testing::TestWithParam<SpeedCase> {};

// The first frame of a pass opens no window: its presses wait, one per key,
// and run right after the second frame turns each trap on, before that
// frame's draw.
TEST_P(SpeedWindow, HeldPressesActOnceInTheNextWindow) {
  const SpeedCase& c = GetParam();
  std::vector<ReplayPress> presses;
  for (std::size_t i = 0; i < c.keys.size(); ++i) {
    presses.push_back({5 + 7 * i, c.keys[i]});  // all within the first frame
  }
  SeaGame sea(3 * 60, presses);
  sea.game.shipSpeed = c.startSpeed;
  sea.RunLoop();

  EXPECT_EQ(sea.game.shipSpeed, c.endSpeed);
  EXPECT_EQ(tests::RowText(sea.pc->page(), 25).substr(50),
            tests::RowWith({{51, "Speed in Knots:"}, {67, c.knots}}).substr(50));

  const auto upOn = sea.CheckPointsOf("KeyTrapOn", "11");
  const auto downOn = sea.CheckPointsOf("KeyTrapOn", "14");
  ASSERT_FALSE(upOn.empty());
  ASSERT_FALSE(downOn.empty());
  const bool up = std::ranges::find(c.keys, PcKey::Up()) != c.keys.end();
  const bool down = std::ranges::find(c.keys, PcKey::Down()) != c.keys.end();
  EXPECT_EQ(sea.CheckPointsOf("Dispatch", "11"),
            up ? std::vector<std::uint64_t>{upOn[0] + 1} : std::vector<std::uint64_t>{});
  EXPECT_EQ(sea.CheckPointsOf("Dispatch", "14"),
            down ? std::vector<std::uint64_t>{downOn[0] + 1} : std::vector<std::uint64_t>{});
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SpeedWindow,
    ::testing::Values(
        SpeedCase{"FivePressesRaiseByOne", 4, std::vector<PcKey>(5, PcKey::Up()), 5, "15"},
        SpeedCase{"TwelveToNineLeavesNoStrayDigit", 4, {PcKey::Down()}, 3, "9"},
        SpeedCase{"UpAtTheTopPrintsAgain", 8, {PcKey::Up()}, 8, "24"},
        SpeedCase{"DownAtAStandstillPrintsAgain", 0, {PcKey::Down()}, 0, "0"},
        SpeedCase{"BothKeysCancel", 4, {PcKey::Down(), PcKey::Up()}, 4, "12"},
        SpeedCase{"BothKeysAtTheTopLowerByOne", 8, {PcKey::Up(), PcKey::Down()}, 7, "21"},
        SpeedCase{"BothKeysAtAStandstillCancel", 0, {PcKey::Down(), PcKey::Up()}, 0, "0"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// While the window is open one speed handler can run inside the other. At
// whatever check point of cursor down's handler cursor up arrives, the two
// cancel and the status line shows one number, 12, and nothing after it.
TEST(SpeedWindow, AHandlerInsideTheOtherLeavesOneNumberOnTheStatusLine) {
  std::uint64_t slowDownAt = 0;
  {
    SeaGame sea(3 * 60, {{5, PcKey::Down()}});
    sea.RunLoop();
    const auto dispatched = sea.CheckPointsOf("Dispatch", "14");
    ASSERT_EQ(dispatched.size(), 1u);
    slowDownAt = SeaGame::FromLoopStart(dispatched[0]);
  }
  for (std::uint64_t inside = 1; inside <= 6; ++inside) {
    SCOPED_TRACE(inside);
    SeaGame sea(3 * 60, {{5, PcKey::Down()}, {slowDownAt + inside, PcKey::Up()}});
    sea.RunLoop();
    EXPECT_EQ(sea.game.shipSpeed, 4);
    EXPECT_EQ(sea.CheckPointsOf("Dispatch", "11").size(), 1u);
    EXPECT_EQ(tests::RowText(sea.pc->page(), 25).substr(50),
              tests::RowWith({{51, "Speed in Knots:"}, {67, "12"}}).substr(50));
  }
}

// ---- The F10 hold -------------------------------------------------------------

// Charge slot 1 sinking straight onto submarine 1, which the set-up placed
// and which stands still through the first frame: the first hit test sinks it.
void ArrangeHitInFirstFrame(SeaGame& sea) {
  game::Game& g = sea.game;
  g.chargeX[1] = g.subX[1] + 3;
  g.chargeStage[1] = 8;
  g.chargeY[1] = g.subY[1];
  sea.pc->PutImageXor(g.chargeX[1], g.chargeY[1] - 3, g.imgChargeA);  // where stage 8 has it
}

TEST(DropDuringExplosion, LaunchesOneChargeAfterTheHitTestFromTheMovedDestroyer) {
  std::uint64_t firstTone = 0;
  {
    SeaGame sea(3000);
    ArrangeHitInFirstFrame(sea);
    sea.RunLoop();
    const auto tones = sea.CheckPointsOf("PlayTone", "77 1");
    ASSERT_EQ(tones.size(), 1u);
    firstTone = SeaGame::FromLoopStart(tones[0]);
  }
  SeaGame sea(3000, {{firstTone + 1, PcKey::Function(10)},
                     {firstTone + 50, PcKey::Function(10)},
                     {firstTone + 700, PcKey::Function(10)}});
  ArrangeHitInFirstFrame(sea);
  sea.RunLoop();

  EXPECT_EQ(sea.game.subsSunk, 1);
  const auto released = sea.CheckPointsOf("KeyTrapOn", "10");
  ASSERT_FALSE(released.empty());
  EXPECT_EQ(sea.CheckPointsOf("Dispatch", "10"), std::vector<std::uint64_t>{released[0] + 1});
  // The destroyer has already moved on to 566 for the next frame: 566 + 18.
  const auto charges = sea.Images("imgChargeA");
  ASSERT_GE(charges.size(), 3u);
  EXPECT_EQ(charges[2], (tests::ImageAt{"imgChargeA", 584, 5}));
}

}  // namespace
}  // namespace kelvomar
