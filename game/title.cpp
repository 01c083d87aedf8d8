#include "game/game.h"

namespace kelvomar::game {

bool Game::TitleScreen() { return false; }

}  // namespace kelvomar::game
