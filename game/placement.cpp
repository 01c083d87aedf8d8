#include "game/game.h"

namespace kelvomar::game {

void Game::PickSubStart() {}
void Game::PickSubDepth() {}

}  // namespace kelvomar::game
