// Depth charges: eight slots, a launch handler for F10 and the per-frame
// update that carries every charge along its arc through the air and then
// straight down to the sea floor. A slot is free while its chargeX is 0.

#include "game/game.h"

namespace kelvomar::game {

namespace {

constexpr int kLaunchOffset = 18;  // from the destroyer's left x to its middle

}  // namespace

// F10: a charge in the first free slot, from the middle of the destroyer.
// With every slot in use the press is used up and nothing happens. The
// launch draws nothing; the next update draws the charge.
void Game::DropCharge() {
  for (int k = 1; k <= kSlots; ++k) {
    const bool slotFree = chargeX[k] == 0;
    CheckPoint();
    if (slotFree) {
      chargeX[k] = shipX + kLaunchOffset;
      CheckPoint();
      return;
    }
  }
}

namespace {

// What a stage does besides its erase and its draw.
enum class StageChange {
  kNone,
  kLeaveShip,   // chargeX moves on by 18 between the erase and the draw
  kEnterWater,  // chargeY becomes 20 before the draw and 23 after it
  kSink,        // chargeY moves 3 down after the draw, then the bottom test
};

// An image at a place relative to the charge: x from chargeX; y from the top
// of the page in the air, from chargeY in the water.
struct ChargeImage {
  ImageBuffer GameState::*image;  // nullptr: nothing
  int dx;
  int dy;
};

struct ChargeStageRow {
  ChargeImage erase;
  ChargeImage draw;
  StageChange change;
  int next;
};

constexpr auto kA = &GameState::imgChargeA;
constexpr auto kB = &GameState::imgChargeB;

// The stage table: one row per update of a charge, selected by its stage.
// In the air it rises and falls across the destroyer's wake, 3 pixels right
// per update; in the water it sinks 3 pixels per update, tumbling between
// its two images.
constexpr ChargeStageRow kChargeStages[] = {
    /* 0 */ {{nullptr, 0, 0}, {kA, 0, 5}, StageChange::kNone, 1},
    /* 1 */ {{kA, 0, 5}, {kA, 3, 3}, StageChange::kNone, 2},
    /* 2 */ {{kA, 3, 3}, {kA, 6, 1}, StageChange::kNone, 3},
    /* 3 */ {{kA, 6, 1}, {kB, 9, 4}, StageChange::kNone, 4},
    /* 4 */ {{kB, 9, 4}, {kB, 12, 9}, StageChange::kNone, 5},
    /* 5 */ {{kB, 12, 9}, {kB, 15, 13}, StageChange::kNone, 6},
    /* 6 */ {{kB, 15, 13}, {kB, 18, 17}, StageChange::kLeaveShip, 7},
    /* 7 */ {{kB, 0, 17}, {kA, 0, 20}, StageChange::kEnterWater, kStageSinkingA},
    /* 8 */ {{kA, 0, -3}, {kB, 0, 0}, StageChange::kSink, kStageSinkingB},
    /* 9 */ {{kB, 0, -3}, {kA, 0, 0}, StageChange::kSink, kStageSinkingA},
};
// The hit test erases a sinking charge by its stage alone: each sinking
// stage must erase the image that its name says stands.
static_assert(kChargeStages[kStageSinkingA].erase.image == kA &&
              kChargeStages[kStageSinkingB].erase.image == kB);

constexpr int kWaterEntryY = 20;
constexpr int kSinkPerUpdate = 3;
constexpr int kBottomY = 185;  // a charge sunk below this is gone

}  // namespace

void Game::UpdateCharges() {
  for (int i = 1; i <= kSlots; ++i) {
    const bool inFlight = chargeX[i] != 0;
    CheckPoint();
    if (!inFlight) {
      continue;
    }
    const ChargeStageRow& row = kChargeStages[chargeStage[i]];
    const int x = chargeX[i];
    const int y = chargeY[i];
    const int top = row.change == StageChange::kSink ? y : 0;

    if (row.erase.image != nullptr) {
      pc_.PutImageXor(x + row.erase.dx, top + row.erase.dy, this->*row.erase.image);
      CheckPoint();
    }
    if (row.change == StageChange::kLeaveShip) {
      chargeX[i] = x + row.draw.dx;
      CheckPoint();
    }
    if (row.change == StageChange::kEnterWater) {
      chargeY[i] = kWaterEntryY;
      CheckPoint();
    }
    pc_.PutImageXor(x + row.draw.dx, top + row.draw.dy, this->*row.draw.image);
    CheckPoint();
    if (row.change == StageChange::kEnterWater) {
      chargeY[i] = kWaterEntryY + kSinkPerUpdate;
      CheckPoint();
    }
    if (row.change == StageChange::kSink) {
      chargeY[i] = y + kSinkPerUpdate;
      CheckPoint();
    }
    chargeStage[i] = row.next;
    CheckPoint();

    if (row.change == StageChange::kSink) {
      const bool onTheBottom = chargeY[i] > kBottomY;
      CheckPoint();
      if (onTheBottom) {
        // The image just drawn goes again at once, and the slot is free.
        pc_.PutImageXor(x, chargeY[i] - kSinkPerUpdate, this->*row.draw.image);
        CheckPoint();
        chargeX[i] = 0;
        CheckPoint();
        chargeY[i] = 0;
        CheckPoint();
        chargeStage[i] = kStageLaunched;
        CheckPoint();
      }
    }
  }
}

}  // namespace kelvomar::game
