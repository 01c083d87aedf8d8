#include "game/game.h"

namespace kelvomar::game {

void Game::CheckHits() {}
void Game::SinkSub(int) {}
void Game::BlastPause() {}

}  // namespace kelvomar::game
