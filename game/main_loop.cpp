#include "game/game.h"

namespace kelvomar::game {

void Game::MainLoop() {
  for (;;) {
    CheckPoint();
  }
}

}  // namespace kelvomar::game
