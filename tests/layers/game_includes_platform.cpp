// Builds: the game sees the emulated PC it runs on.
#include "game/game.h"
#include "platform/pc.h"
