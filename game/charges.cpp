#include "game/game.h"

namespace kelvomar::game {

void Game::DropCharge() {}
void Game::UpdateCharges() {}

}  // namespace kelvomar::game
