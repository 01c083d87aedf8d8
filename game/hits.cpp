// Hits, explosions and scoring. Once per frame, after the charges have
// moved, every charge is tested against every submarine; a hit sinks the
// submarine with a five-frame explosion that holds the whole game still,
// scores it by its depth and sends a new submarine in at the left edge.

#include <array>

#include "game/game.h"
#include "game/placement.h"

namespace kelvomar::game {

namespace {

// The hit box around a submarine, against the place it takes next frame:
// all four bounds count as a hit. chargeY is the middle row of the charge.
constexpr int kBoxLeft = -4;
constexpr int kBoxRight = 31;
constexpr int kBoxTop = 0;
constexpr int kBoxBottom = 6;

}  // namespace

// For each charge in turn, the submarines in turn. A charge sinks at most one
// submarine: after a hit its slot is free and its y is 0, above every
// submarine, so the rest of its tests miss.
void Game::CheckHits() {
  for (int k = 1; k <= kSlots; ++k) {
    const bool slotFree = chargeX[k] == 0;
    CheckPoint();
    if (slotFree) {
      continue;
    }
    for (int s = 1; s <= kSubs; ++s) {
      const bool besideIt = chargeX[k] < subX[s] + kBoxLeft || chargeX[k] > subX[s] + kBoxRight;
      CheckPoint();
      if (besideIt) {
        continue;
      }
      const bool aboveOrBelow =
          chargeY[k] < subY[s] + kBoxTop || chargeY[k] > subY[s] + kBoxBottom;
      CheckPoint();
      if (aboveOrBelow) {
        continue;
      }
      hitX = subX[s];
      CheckPoint();
      hitY = subY[s];
      CheckPoint();
      hitStep = subStep[s];
      CheckPoint();
      SinkSub(k);
      CheckPoint();
      PickSubDepth();
      CheckPoint();
      PutSubAt(s, kSubEntryX);
      subNew[s] = 1;  // the next frame neither erases nor moves it
      CheckPoint();
    }
  }
}

namespace {

// Explosion frames: the image shown, then the tones (Hz) requested while it
// shows, 1 clock tick each; 0 ends a frame's list.
struct BlastFrame {
  ImageBuffer GameState::*image;
  std::array<int, 2> tonesHz;
};

constexpr BlastFrame kBlastFrames[] = {
    {&GameState::imgBlast1, {77, 107}},
    {&GameState::imgBlast2, {57, 87}},
    {&GameState::imgBlast3, {37, 67}},
    {&GameState::imgBlast4, {0, 0}},
    {&GameState::imgBlank, {0, 0}},  // the spot left empty for one more pause
};

constexpr int kToneTicks = 1;

}  // namespace

// Sinks the submarine copied into hitX, hitY, hitStep with the charge of
// slot k: both vanish, the explosion plays where the submarine would have
// been next, and the points (more for a deeper submarine) and the count are
// added and rewritten on the status line.
void Game::SinkSub(int k) {
  // The charge's image has its top 3 rows above chargeY, its middle row.
  const ImageBuffer& charge = chargeStage[k] == kStageSinkingB ? imgChargeB : imgChargeA;
  pc_.PutImageXor(chargeX[k], chargeY[k] - 3, charge);
  CheckPoint();
  chargeX[k] = 0;
  CheckPoint();
  chargeY[k] = 0;
  CheckPoint();
  chargeStage[k] = kStageLaunched;
  CheckPoint();
  pc_.PutImageXor(hitX - hitStep, hitY, imgSub);
  CheckPoint();

  for (const BlastFrame& frame : kBlastFrames) {
    const ImageBuffer& image = this->*frame.image;
    pc_.PutImageXor(hitX, hitY, image);
    CheckPoint();
    for (const int hz : frame.tonesHz) {
      if (hz != 0) {
        pc_.PlayTone(hz, kToneTicks);
        CheckPoint();
      }
    }
    BlastPause();
    CheckPoint();
    pc_.PutImageXor(hitX, hitY, image);
    CheckPoint();
  }

  score = score + 2 * hitY / 25;  // depth 20 gives 1 point, depth 180 gives 14
  CheckPoint();
  pc_.Locate(kStatusRow, kScoreColumn);
  CheckPoint();
  pc_.PrintUsing(numberFormat, score, false);
  CheckPoint();
  subsSunk = subsSunk + 1;
  CheckPoint();
  pc_.Locate(kStatusRow, kSubsColumn);
  CheckPoint();
  pc_.PrintUsing(numberFormat, subsSunk, false);
  CheckPoint();
}

// The pause between explosion frames: a busy count, nothing else.
constexpr int kBlastPauseCount = 500;

void Game::BlastPause() { pc_.CheckPoints(kBlastPauseCount); }

}  // namespace kelvomar::game
