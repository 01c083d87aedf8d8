#include "game/game.h"

namespace kelvomar::game {

void Game::SetUpPlayfield() {}

}  // namespace kelvomar::game
