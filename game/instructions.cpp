#include "game/game.h"

namespace kelvomar::game {

void Game::InstructionPages() {}
void Game::TitleMarquee() {}

}  // namespace kelvomar::game
