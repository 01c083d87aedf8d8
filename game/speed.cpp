// The panic key and the destroyer's speed keys. The speed handlers run only
// inside the main loop's speed window; each prints the new speed itself.

#include "game/game.h"

namespace kelvomar::game {

namespace {

constexpr int kTopSpeed = 8;          // pixels per frame
constexpr int kKnotsPerStep = 3;      // knots shown for one pixel per frame
constexpr int kSpeedRow = 25;
constexpr int kSpeedColumn = 66;      // right after "Speed in Knots:"

}  // namespace

// Cursor up. At the top speed the press still prints the speed again.
void Game::SpeedUp() {
  const bool atTop = shipSpeed == kTopSpeed;
  CheckPoint();
  if (!atTop) {
    shipSpeed = shipSpeed + 1;
    CheckPoint();
    CheckPoint();  // on to the common tail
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
    CheckPoint();  // on to the common tail
  }
  ShowSpeed();
}

// The common end of both speed handlers: the knots rewritten from the same
// column each time. A value that shrinks from two digits to one leaves the
// trailing blank of the longer one in the last column, so no digit lingers.
void Game::ShowSpeed() {
  pc_.Locate(kSpeedRow, kSpeedColumn);
  CheckPoint();
  pc_.PrintNumber(kKnotsPerStep * shipSpeed, false);
  CheckPoint();
  CheckPoint();  // back to wherever the handler interrupted
}

// Clears the page and ends the program at once, wherever it was. Nothing is
// saved and nothing restarts the game.
void Game::PanicKey() {
  pc_.ClearPage();
  CheckPoint();
  pc_.EndProgram();
}

}  // namespace kelvomar::game
