// The game screen: status line, sea surface and sea floor, the traps of play
// and the first four submarines. Runs once, right before the main loop.

#include "game/game.h"

namespace kelvomar::game {

// One wave of the sea surface, 15 pixels wide and 2 high, drawn from its
// left base point and ending on its right one, where the next wave begins.
constexpr char kWave[] = "c1 r3 u1 r3 u1 r3 d1 r3 d1 r3";
constexpr int kWaves = 40;  // x = 0..600

void Game::SetUpPlayfield() {
  pc_.ClearPage();  // also puts the turtle at the page centre (320, 100)
  CheckPoint();

  pc_.Locate(kStatusRow, kSubsLabelColumn);
  CheckPoint();
  pc_.PrintText("Subs:", false);
  CheckPoint();
  pc_.PrintUsing(numberFormat, subsSunk, false);
  CheckPoint();
  pc_.Locate(kStatusRow, kScoreLabelColumn);
  CheckPoint();
  pc_.PrintText("Score:", false);
  CheckPoint();
  // The newline scrolls rows 1..24, which are still empty.
  pc_.PrintUsing(numberFormat, score, true);
  CheckPoint();

  // From the centre up 85 and left 320, without drawing: (0, 15).
  pc_.RunTurtle("b u85 b l320");
  CheckPoint();
  for (int wave = 1; wave <= kWaves; ++wave) {
    pc_.RunTurtle(kWave);
    CheckPoint();
  }
  pc_.DrawLine(1, 190, 600, 190);  // the sea floor
  CheckPoint();

  pc_.SetKeyTrap(kTrapDrop, Handler<&Game::DropCharge>("DropCharge"));
  CheckPoint();
  pc_.KeyTrapOn(kTrapDrop);  // F10 is live from here on
  CheckPoint();
  // The speed keys are held until the main loop opens their window; a press
  // made meanwhile is remembered.
  pc_.SetKeyTrap(kTrapUp, Handler<&Game::SpeedUp>("SpeedUp"));
  CheckPoint();
  pc_.KeyTrapOn(kTrapUp);
  CheckPoint();
  pc_.KeyTrapStop(kTrapUp);
  CheckPoint();
  pc_.SetKeyTrap(kTrapDown, Handler<&Game::SlowDown>("SlowDown"));
  CheckPoint();
  pc_.KeyTrapOn(kTrapDown);
  CheckPoint();
  pc_.KeyTrapStop(kTrapDown);
  CheckPoint();

  shipSpeed = kStartSpeed;
  CheckPoint();
  pc_.Locate(kStatusRow, kSpeedLabelColumn);
  CheckPoint();
  pc_.PrintText("Speed in Knots:", false);
  CheckPoint();
  pc_.PrintNumber(kKnotsPerStep * shipSpeed, false);
  CheckPoint();

  for (int i = 1; i <= kSubs; ++i) {
    PickSubStart();
    CheckPoint();
    PickSubDepth();
    CheckPoint();
    PutSubAt(i, newSubX);
    subNew[i] = 1;
    CheckPoint();
  }
}

}  // namespace kelvomar::game
