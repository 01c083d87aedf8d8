// The playfield set-up: status line, sea surface and floor, the traps of
// play, the starting speed and the first four submarines.

#include <gtest/gtest.h>

#include <string>

#include "tests/game_on_pc.h"
#include "tests/page_text.h"

namespace kelvomar {
namespace {

using platform::TrapState;
using tests::GameOnPc;

class PlayfieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g.StartUp();
    g.BuildSprites();
    setUpFrom = s.trace.Lines().size();
    g.SetUpPlayfield();
  }
  GameOnPc s;
  game::Game& g = s.game;
  std::size_t setUpFrom = 0;
};

TEST_F(PlayfieldTest, StatusLineReadsInItsColumns) {
  EXPECT_EQ(tests::RowText(s.pc->page(), 25),
            tests::RowWith({{3, "Subs:"}, {13, "0"}, {20, "Score:"}, {31, "0"},
                              {51, "Speed in Knots:"}, {67, "12"}}));
}

// Wave pixels by column: each wave is 15 wide, base on y = 15, shoulders on
// 14, crest on 13, and neighbours share their end point up to x = 600.
bool WavePixel(int x, int y) {
  if (x > 600) return false;
  const int m = x % 15;
  switch (y) {
    case 15: return m <= 3 || m >= 12;
    case 14: return (m >= 3 && m <= 6) || (m >= 9 && m <= 12);
    case 13: return m >= 6 && m <= 9;
    default: return false;
  }
}

TEST_F(PlayfieldTest, SeaSurfaceAndFloorAreDrawn) {
  const platform::Page& page = s.pc->page();
  struct Case {
    int x, y, colour;
  };
  const Case cases[] = {
      {0, 15, 1},   {3, 14, 1},   {6, 13, 1},  {9, 13, 1},   {12, 15, 1},   {600, 15, 1},
      {7, 15, 0},   {601, 15, 0}, {0, 14, 0},  {1, 190, 1},  {600, 190, 1}, {0, 190, 0},
      {601, 190, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(page.Pixel(c.x, c.y), c.colour) << c.x << "," << c.y;
  }
  for (int x = 0; x < platform::Page::kWidth; ++x) {
    EXPECT_EQ(page.Pixel(x, 12), 0) << x;
    EXPECT_EQ(page.Pixel(x, 16), 0) << x;
    for (int y = 13; y <= 15; ++y) {
      EXPECT_EQ(page.Pixel(x, y), WavePixel(x, y) ? 1 : 0) << x << "," << y;
    }
  }
}

TEST_F(PlayfieldTest, FourSubmarinesStandAtTheirPlaces) {
  for (std::size_t i = 1; i <= game::kSubs; ++i) {
    EXPECT_EQ((tests::Placement{g.subX[i], g.subY[i], g.subStep[i]}), tests::kFirstFour[i - 1]) << i;
    EXPECT_EQ(g.subNew[i], 1) << i;
  }
  // Erasing the four submarines leaves exactly the waves, the floor and
  // the status line.
  for (std::size_t i = 1; i <= game::kSubs; ++i) s.pc->PutImageXor(g.subX[i], g.subY[i], g.imgSub);
  const platform::Page& page = s.pc->page();
  for (int py = 0; py < 192; ++py) {
    for (int px = 0; px < platform::Page::kWidth; ++px) {
      const bool floor = py == 190 && px >= 1 && px <= 600;
      ASSERT_EQ(page.Pixel(px, py), WavePixel(px, py) || floor ? 1 : 0) << px << "," << py;
    }
  }
}

TEST_F(PlayfieldTest, TrapsOfPlayAreArmed) {
  const platform::Keyboard& keys = s.pc->keyboard();
  struct Case {
    int trap;
    TrapState state;
    std::string handler;
  };
  const Case cases[] = {{5, TrapState::kOn, "PanicKey"},
                        {10, TrapState::kOn, "DropCharge"},
                        {11, TrapState::kStopped, "SpeedUp"},
                        {14, TrapState::kStopped, "SlowDown"}};
  for (const Case& c : cases) {
    EXPECT_EQ(keys.State(c.trap), c.state) << c.trap;
    ASSERT_TRUE(keys.Handler(c.trap)) << c.trap;
    EXPECT_EQ(keys.Handler(c.trap).name, c.handler);
  }
  EXPECT_EQ(g.shipSpeed, 4);
  EXPECT_EQ(g.shipX, 0);  // the main loop's first pass sets it
}

TEST_F(PlayfieldTest, DrawsTheSubmarinesAfterEachOneIsPlaced) {
  std::vector<std::string> drawn;
  std::uint64_t previous = 0;
  const auto lines = s.trace.Lines();
  for (std::size_t n = setUpFrom; n < lines.size(); ++n) {
    const tests::TraceLine op = tests::ParseTraceLine(lines[n]);
    EXPECT_GT(op.checkPoint, previous) << lines[n];  // a check point after every action
    previous = op.checkPoint;
    if (op.operation == "PutImageXor") drawn.push_back(op.args);
  }
  EXPECT_EQ(drawn, (std::vector<std::string>{"imgSub 167 166", "imgSub 81 94",
                                             "imgSub 254 131", "imgSub 22 101"}));
}

}  // namespace
}  // namespace kelvomar
