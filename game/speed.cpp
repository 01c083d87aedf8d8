// The panic key and the destroyer's speed keys. The speed handlers run only
// inside the main loop's speed window; each prints the new speed itself.

#include "game/game.h"

namespace kelvomar::game {

namespace {

constexpr int kTopSpeed = 8;  // pixels per frame

}  // namespace

// Cursor up. At the top speed the press still prints the speed again.
void Game::SpeedUp() {
  const bool atTop = shipSpeed == kTopSpeed;
  CheckPoint();
  if (!atTop) {
    shipSpeed = shipSpeed + 1;
    CheckPoint();
    EmptyStep();  // on to the common tail
  }
  ShowSpeed();
}

// Cursor down. At a standstill the press still prints the speed again.
void Game::SlowDown() {
  const bool stopped = shipSpeed == 0;
  CheckPoint();
  if (!stopped) {
    shipSpeed = shipSpeed - 1;
    CheckPoint();
    EmptyStep();  // on to the common tail
  }
  ShowSpeed();
}

// The common end of both speed handlers: the knots rewritten from the same
// column each time. A value that shrinks from two digits to one leaves the
// trailing blank of the longer one in the last column, so no digit lingers.
//
// Host difference: the old game had a check point between placing the
// cursor and printing. While the speed window is open the other speed key's
// handler can run at that check point; it printed its own number and left
// the cursor behind it, so this print landed in column 70 and a second
// number stayed on the status line for good. Here nothing runs between the
// two; the check point follows the print, so the count of check points (and
// the pace) is unchanged and the last handler to print shows the speed.
void Game::ShowSpeed() {
  pc_.Locate(kStatusRow, kSpeedColumn);
  pc_.PrintNumber(kKnotsPerStep * shipSpeed, false);
  CheckPoint();
  EmptyStep();  // the one that stood between the cursor and the print
  EmptyStep();  // back to wherever the handler interrupted
}

// Clears the page and ends the program at once, wherever it was. Nothing is
// saved and nothing restarts the game.
void Game::PanicKey() {
  pc_.ClearPage();
  CheckPoint();
  pc_.EndProgram();
}

}  // namespace kelvomar::game
