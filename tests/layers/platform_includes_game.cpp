// Must not build: the emulated PC knows nothing of the game.
#include "game/game.h"
