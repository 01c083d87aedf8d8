// Submarine placement: the fixed sequence of a new game, the depth bands and
// the draws that every state of the generator leads to.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/placement.h"
#include "tests/game_on_pc.h"

namespace kelvomar {
namespace {

using tests::GameOnPc;

struct Placement {
  int x, y, step;
  bool operator==(const Placement&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Placement& p) {
  return out << "(" << p.x << ", " << p.y << ", step " << p.step << ")";
}

TEST(PlacementTest, EveryNewGameStartsWithTheSameFourSubmarines) {
  const Placement expected[] = {{167, 166, 1}, {81, 94, 3}, {254, 131, 2}, {22, 101, 3}};
  GameOnPc s;
  s.game.StartUp();
  for (const Placement& want : expected) {
    s.game.PickSubStart();
    s.game.PickSubDepth();
    EXPECT_EQ((Placement{s.game.newSubX, s.game.newSubY, s.game.newSubStep}), want);
  }
}

TEST(PlacementTest, StepFollowsTheDepthBands) {
  struct Case {
    int depth, step;
  };
  const Case cases[] = {{20, 5},  {69, 5},  {70, 3},  {119, 3}, {120, 2},
                        {149, 2}, {150, 1}, {180, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(game::StepForDepth(c.depth), c.step) << "depth " << c.depth;
  }
}

// Draws and result of one pick, started with the generator at a given state.
struct Pick {
  int draws;
  Placement result;
};

// Advances a fresh PC's generator `advance` times, then runs one pick.
template <void (game::Game::*Routine)()>
Pick PickAfter(int advance) {
  GameOnPc s;
  for (int i = 0; i < advance; ++i) s.pc->NextRandom();
  const std::size_t before = s.trace.Lines().size();
  (s.game.*Routine)();
  const auto lines = s.trace.Lines();
  const auto draws = std::count_if(lines.begin() + static_cast<long>(before), lines.end(),
                                   [](const std::string& l) {
                                     return l.find(" NextRandom ") != std::string::npos;
                                   });
  return {static_cast<int>(draws), {s.game.newSubX, s.game.newSubY, s.game.newSubStep}};
}

// The low 8 bits of the generator run through all 256 values, one per draw,
// and a pick depends on nothing else: the reseed clears the rest. So these
// 256 starts cover every pick the game can ever make.
TEST(PlacementTest, EveryGeneratorStateGivesAPlacementOnThePage) {
  int mostStartDraws = 0;
  int mostDepthDraws = 0;
  for (int advance = 0; advance < 256; ++advance) {
    SCOPED_TRACE("advance " + std::to_string(advance));
    const Pick start = PickAfter<&game::Game::PickSubStart>(advance);
    EXPECT_GE(start.result.x, 1);
    EXPECT_LE(start.result.x, 590);
    mostStartDraws = std::max(mostStartDraws, start.draws);

    const Pick depth = PickAfter<&game::Game::PickSubDepth>(advance);
    EXPECT_GE(depth.result.y, 20);
    EXPECT_LE(depth.result.y, 180);
    EXPECT_EQ(depth.result.step, game::StepForDepth(depth.result.y));
    mostDepthDraws = std::max(mostDepthDraws, depth.draws);

    // Same low 8 bits, different high bits: the same pick.
    EXPECT_EQ(PickAfter<&game::Game::PickSubStart>(advance + 256).result, start.result);
    EXPECT_EQ(PickAfter<&game::Game::PickSubDepth>(advance + 256).result, depth.result);
  }
  EXPECT_EQ(mostStartDraws, 4);
  EXPECT_EQ(mostDepthDraws, 44);
}

}  // namespace
}  // namespace kelvomar
