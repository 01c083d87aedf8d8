// The panic key and the destroyer's speed keys.

#include "game/game.h"

namespace kelvomar::game {

void Game::SpeedUp() {}
void Game::SlowDown() {}
void Game::ShowSpeed() {}

// Clears the page and ends the program at once, wherever it was. Nothing is
// saved and nothing restarts the game.
void Game::PanicKey() {
  pc_.ClearPage();
  CheckPoint();
  pc_.EndProgram();
}

}  // namespace kelvomar::game
