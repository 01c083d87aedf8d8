// Where submarines enter the playfield: a start x for the four of a new game,
// a depth and a step for every submarine placed.

#include "game/placement.h"

#include "game/game.h"

namespace kelvomar::game {

// Depth bands, shallowest first: a depth below `below` moves `step` pixels
// per frame. Depths from 150 down to the deepest, 180, move 1.
struct DepthBand {
  int below;
  int step;
};
constexpr DepthBand kDepthBands[] = {{70, 5}, {120, 3}, {150, 2}};
constexpr int kDeepestStep = 1;

int StepForDepth(int depth) {
  for (const DepthBand& band : kDepthBands) {
    if (depth < band.below) {
      return band.step;
    }
  }
  return kDeepestStep;
}

// The draws a pick accepts: a start x for the four of a new game, a depth
// (the image's top y) for every submarine placed.
constexpr int kFirstStartX = 1;
constexpr int kLastStartX = 590;
constexpr int kShallowest = 20;
constexpr int kDeepest = 180;

// Every pick reseeds with the same value (seedValue is never assigned), so
// only the low 8 bits of the generator carry over from one pick to the next
// and each new game sees the same submarines in the same order. Players have
// learned that sequence; it is kept.

void Game::PickSubStart() {
  pc_.Reseed(seedValue);
  CheckPoint();
  for (;;) {
    newSubX = platform::WholeDraw(pc_.NextRandom());
    CheckPoint();
    const bool redraw = newSubX > kLastStartX || newSubX < kFirstStartX;
    CheckPoint();
    if (!redraw) {
      break;
    }
  }
}

void Game::PickSubDepth() {
  pc_.Reseed(seedValue);
  CheckPoint();
  for (;;) {
    newSubY = platform::WholeDraw(pc_.NextRandom());
    CheckPoint();
    const bool redraw = newSubY > kDeepest || newSubY < kShallowest;
    CheckPoint();
    if (!redraw) {
      break;
    }
  }
  newSubStep = StepForDepth(newSubY);
  CheckPoint();
}

void Game::PutSubAt(int i, int x) {
  subX[i] = x;
  CheckPoint();
  subY[i] = newSubY;
  CheckPoint();
  subStep[i] = newSubStep;
  CheckPoint();
  pc_.PutImageXor(subX[i], subY[i], imgSub);
  CheckPoint();
}

}  // namespace kelvomar::game
