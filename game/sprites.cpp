#include "game/game.h"

namespace kelvomar::game {

void Game::BuildSprites() {}

}  // namespace kelvomar::game
