// The game in play: pass after pass of the destroyer, the submarines cruising
// below it, the charges and the hits. The loop never returns; only the panic
// key (or the break key at a tone) ends the program.
//
// A check point follows every statement: every assignment, every draw, every
// test (whichever way it goes) and every call of a routine once it returns.
// The key traps are opened and held at fixed statements of the frame, and
// those windows are what keep every erase where its image was drawn:
//   - the speed keys (traps 11 and 14) are ON only between the destroyer's
//     erase and the statement after its draw, so shipSpeed never changes
//     between the move of the destroyer and its next erase;
//   - F10 (trap 10) is held while the charges are advanced and tested, so a
//     launch never changes the charge slots under those two routines;
//   - F5 is never held.

#include "game/game.h"
#include "game/placement.h"

namespace kelvomar::game {

namespace {

constexpr int kSubExitX = 600;      // a submarine reaching this x leaves the sea

}  // namespace

void Game::MainLoop() {
  for (;;) {
    // Pass start.
    shipFirstFrame = 1;
    CheckPoint();
    shipX = kPassStartX;
    CheckPoint();
    // The first frame of a pass draws without erasing (the last pass erased
    // its own image) and does not open the speed window.
    bool drawOnly = shipFirstFrame == 1;
    CheckPoint();

    for (;;) {
      if (!drawOnly) {
        shipFirstFrame = 0;
        CheckPoint();
        pc_.PutImageXor(shipX + shipSpeed, kShipY, imgShip);
        CheckPoint();
        pc_.KeyTrapOn(kTrapUp);  // a remembered cursor-up press runs here
        CheckPoint();
        pc_.KeyTrapOn(kTrapDown);  // and a remembered cursor-down press here
        CheckPoint();
      }
      drawOnly = false;
      // The draw uses shipX alone, so a speed change in the window leaves
      // this frame's image where it is; the new speed first acts below.
      pc_.PutImageXor(shipX, kShipY, imgShip);
      CheckPoint();
      pc_.KeyTrapStop(kTrapUp);
      CheckPoint();
      pc_.KeyTrapStop(kTrapDown);
      CheckPoint();

      for (int i = 1; i <= kSubs; ++i) {
        const bool placedLastFrame = subNew[i] == 1;
        CheckPoint();
        if (placedLastFrame) {
          subNew[i] = 0;  // a submarine just placed stays put for one frame
          CheckPoint();
        } else {
          pc_.PutImageXor(subX[i] - subStep[i], subY[i], imgSub);
          CheckPoint();
          pc_.PutImageXor(subX[i], subY[i], imgSub);
          CheckPoint();
        }
      }

      shipX = shipX - shipSpeed;
      CheckPoint();

      for (int i = 1; i <= kSubs; ++i) {
        subX[i] = subX[i] + subStep[i];
        CheckPoint();
        const bool leftTheSea = subX[i] >= kSubExitX;
        CheckPoint();
        if (leftTheSea) {
          pc_.PutImageXor(subX[i] - subStep[i], subY[i], imgSub);
          CheckPoint();
          subNew[i] = 1;
          CheckPoint();
          PickSubDepth();
          CheckPoint();
          PutSubAt(i, kSubEntryX);
        }
      }

      pc_.KeyTrapStop(kTrapDrop);
      CheckPoint();
      UpdateCharges();
      CheckPoint();
      CheckHits();
      CheckPoint();
      pc_.KeyTrapOn(kTrapDrop);  // a launch remembered during the hold runs here
      CheckPoint();

      const bool passOver = shipX <= kPassEndX;
      CheckPoint();
      if (passOver) {
        pc_.PutImageXor(shipX + shipSpeed, kShipY, imgShip);
        CheckPoint();
        break;
      }
    }
  }
}

}  // namespace kelvomar::game
