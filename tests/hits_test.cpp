// Hits, explosions and scoring: the hit box, the explosion's frames and
// tones, the points by depth and the two counters on the status line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/page_text.h"
#include "tests/sea_game.h"

namespace kelvomar {
namespace {

using tests::ImageAt;
using tests::SeaGame;

// Puts submarine s where the main loop leaves it before the hit test: moved
// on to x, its image still one step behind.
void PlaceSub(game::Game& g, int s, int x, int y, int step) {
  g.subX[s] = x;
  g.subY[s] = y;
  g.subStep[s] = step;
  g.subNew[s] = 0;
}

// Puts a sinking charge into slot k with chargeY = y (its image 3 rows above).
void PlaceCharge(game::Game& g, int k, int x, int y) {
  g.chargeX[k] = x;
  g.chargeY[k] = y;
  g.chargeStage[k] = 8;
}

// Four submarines well apart: 1 at (200, 100), the others far to the right.
void SpreadSubs(game::Game& g) {
  PlaceSub(g, 1, 200, 100, 3);
  PlaceSub(g, 2, 400, 60, 5);
  PlaceSub(g, 3, 500, 140, 2);
  PlaceSub(g, 4, 300, 170, 1);
}

struct BoxCase {
  int dx;  // chargeX - subX
  int dy;  // chargeY - subY
  bool hit;
};
// Names the case in test listings instead of its bytes.
void PrintTo(const BoxCase& c, std::ostream* os) {
  *os << "dx " << c.dx << ", dy " << c.dy << (c.hit ? ": hit" : ": miss");
}

class HitBox : public ::testing::TestWithParam<BoxCase> {};

TEST_P(HitBox, AllFourBoundsCount) {
  const BoxCase c = GetParam();
  SeaGame sea;
  game::Game& g = sea.game;
  SpreadSubs(g);
  PlaceCharge(g, 1, 200 + c.dx, 100 + c.dy);
  g.CheckHits();
  EXPECT_EQ(g.subsSunk, c.hit ? 1 : 0);
  EXPECT_EQ(g.chargeX[1] == 0, c.hit);
  EXPECT_EQ(g.subX[1], c.hit ? 1 : 200);
}

INSTANTIATE_TEST_SUITE_P(Bounds, HitBox,
                         ::testing::Values(BoxCase{-5, 3, false}, BoxCase{-4, 3, true},
                                           BoxCase{31, 3, true}, BoxCase{32, 3, false},
                                           BoxCase{10, -1, false}, BoxCase{10, 0, true},
                                           BoxCase{10, 6, true}, BoxCase{10, 7, false}));

TEST(HitTest, AChargeInTheAirNeverSinks) {
  SeaGame sea;
  game::Game& g = sea.game;
  SpreadSubs(g);
  PlaceSub(g, 1, 200, 20, 5);
  g.chargeX[1] = 210;
  g.chargeStage[1] = 4;  // in the air: chargeY is 0
  g.CheckHits();
  EXPECT_EQ(g.subsSunk, 0);
  EXPECT_EQ(g.chargeX[1], 210);
}

TEST(HitTest, AChargeInTwoBoxesSinksTheLowerNumberedSubmarineOnly) {
  SeaGame sea;
  game::Game& g = sea.game;
  SpreadSubs(g);
  PlaceSub(g, 1, 400, 150, 1);
  PlaceSub(g, 2, 210, 100, 5);
  PlaceSub(g, 3, 220, 102, 2);
  PlaceCharge(g, 1, 225, 104);
  g.CheckHits();
  EXPECT_EQ(g.subsSunk, 1);
  EXPECT_EQ(g.subX[2], 1);
  EXPECT_EQ(g.subX[3], 220);
}

struct ScoreCase {
  int depth;
  int points;
};
void PrintTo(const ScoreCase& c, std::ostream* os) {
  *os << "depth " << c.depth << ": " << c.points << " points";
}

class Scoring : public ::testing::TestWithParam<ScoreCase> {};

// One sinking from start to end: the charge and the submarine vanish, the
// five explosion frames play with their tones where the submarine was going,
// the score and then the count are rewritten, and a new submarine enters at
// the left edge.
TEST_P(Scoring, ASinkingPlaysTheExplosionAndScoresByDepth) {
  const ScoreCase c = GetParam();
  SeaGame sea;
  game::Game& g = sea.game;
  SpreadSubs(g);
  PlaceSub(g, 1, 200, c.depth, 3);
  PlaceCharge(g, 1, 210, c.depth + 3);
  g.CheckHits();

  EXPECT_EQ(g.score, c.points);
  EXPECT_EQ(g.subsSunk, 1);
  EXPECT_EQ(g.subX[1], 1);
  // The first submarine placed in play is the same in every game.
  EXPECT_EQ(g.subY[1], 129);
  EXPECT_EQ(g.subStep[1], 2);
  EXPECT_EQ(g.subNew[1], 1);

  const std::vector<ImageAt> expectedImages = {
      {"imgChargeA", 210, c.depth},  {"imgSub", 197, c.depth},
      {"imgBlast1", 200, c.depth},   {"imgBlast1", 200, c.depth},
      {"imgBlast2", 200, c.depth},   {"imgBlast2", 200, c.depth},
      {"imgBlast3", 200, c.depth},   {"imgBlast3", 200, c.depth},
      {"imgBlast4", 200, c.depth},   {"imgBlast4", 200, c.depth},
      {"imgBlank", 200, c.depth},    {"imgBlank", 200, c.depth},
      {"imgSub", 1, 129},
  };
  EXPECT_EQ(sea.Images("img"), expectedImages);

  std::vector<std::string> sounds;
  std::vector<std::string> prints;
  for (const auto& line : sea.Trace()) {
    if (line.operation == "PlayTone") sounds.push_back(line.args);
    if (line.operation == "Locate" || line.operation == "PrintUsing") {
      prints.push_back(line.operation + " " + line.args);
    }
  }
  EXPECT_EQ(sounds, (std::vector<std::string>{"77 1", "107 1", "57 1", "87 1", "37 1", "67 1"}));
  EXPECT_EQ(prints, (std::vector<std::string>{
                        "Locate 25 26", "PrintUsing \"#####,\" " + std::to_string(c.points),
                        "Locate 25 8", "PrintUsing \"#####,\" 1"}));

  const std::string points = std::to_string(c.points);
  EXPECT_EQ(tests::RowText(sea.pc->page(), 25).substr(0, 31),
            tests::RowWith({{3, "Subs:"}, {13, "1"}, {20, "Score:"},
                              {32 - static_cast<int>(points.size()), points}})
                .substr(0, 31));
}

INSTANTIATE_TEST_SUITE_P(Depths, Scoring,
                         ::testing::Values(ScoreCase{20, 1}, ScoreCase{180, 14}),
                         [](const auto& param_info) { return "Depth" + std::to_string(param_info.param.depth); });

TEST(HitTest, TwoHitsInOneTestPlayTwoExplosionsInSlotOrder) {
  SeaGame sea;
  game::Game& g = sea.game;
  SpreadSubs(g);
  PlaceCharge(g, 1, 505, 143);  // onto submarine 3, depth 140
  PlaceCharge(g, 2, 205, 103);  // onto submarine 1, depth 100
  g.CheckHits();

  EXPECT_EQ(g.subsSunk, 2);
  EXPECT_EQ(g.score, 11 + 8);  // depth 140, then depth 100
  std::vector<ImageAt> firstFrames;
  for (const auto& at : sea.Images("imgBlast1")) firstFrames.push_back(at);
  EXPECT_EQ(firstFrames, (std::vector<ImageAt>{{"imgBlast1", 500, 140},
                                               {"imgBlast1", 500, 140},
                                               {"imgBlast1", 200, 100},
                                               {"imgBlast1", 200, 100}}));
  EXPECT_EQ(sea.CheckPointsOf("PlayTone", "77 1").size(), 2u);
  EXPECT_EQ(g.subX[1], 1);
  EXPECT_EQ(g.subX[3], 1);
}

}  // namespace
}  // namespace kelvomar
