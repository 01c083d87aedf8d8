// Builds: a game's presses are played by the game itself.
#include "game/game.h"
#include "recording/summary.h"
