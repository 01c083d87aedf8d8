#pragma once
// Playing a game from its presses, headless and unseen: what --verify prints
// and what a kept game that lost its end is listed with.

#include "recording/game_presses.h"
#include "recording/summary.h"

namespace kelvomar::recording {

// Plays the game to its end: the program's own (F5, the break key, Quit),
// or else the check point it had run to, where it is cut. A press ends the
// program a little after its check point (the panic key's handler runs a
// check point of its own; the break key waits for the next tone): the run
// looks a few check points further for such an end. Faults of the program
// itself escape as exceptions. (The game's end is an exception caught here:
// in the web build, this function's linker name must be among those allowed
// to catch, KELVOMAR_WEB_CATCHING in CMakeLists.txt, before the page calls it.)
Summary PlayToEnd(const GamePresses& game);

}  // namespace kelvomar::recording
