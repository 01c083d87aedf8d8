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
using tests::Placement;

TEST(PlacementTest, EveryNewGameStartsWithTheSameFourSubmarines) {
  GameOnPc s;
  s.game.StartUp();
  for (const Placement& want : tests::kFirstFour) {
    s.game.PickSubStart();
    s.game.PickSubDepth();
    EXPECT_EQ((Placement{s.game.newSubX, s.game.newSubY, s.game.newSubStep}), want);
  }
}

// The depth bands by their edges, shallowest first: each depth from this
// one down to the next entry's moves `step` pixels per frame.
struct BandEdge {
  int depth, step;
};
constexpr BandEdge kBandEdges[] = {{20, 5},  {69, 5},  {70, 3},  {119, 3},
                                   {120, 2}, {149, 2}, {150, 1}, {180, 1}};

// The step of a depth 20..180, read from the edges above.
int StepFromTheEdges(int depth) {
  int step = 0;
  for (const BandEdge& edge : kBandEdges) {
    if (edge.depth <= depth) step = edge.step;
  }
  return step;
}

TEST(PlacementTest, StepFollowsTheDepthBands) {
  for (const BandEdge& edge : kBandEdges) {
    EXPECT_EQ(game::StepForDepth(edge.depth), edge.step) << "depth " << edge.depth;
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
    EXPECT_EQ(depth.result.step, StepFromTheEdges(depth.result.y));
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
