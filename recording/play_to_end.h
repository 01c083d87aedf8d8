#pragma once
// Playing a game from its presses, headless and unseen: what --verify prints
// and what a kept game that lost its end is listed with.

#include <cstdint>
#include <string>

#include "recording/game_presses.h"
#include "recording/summary.h"

namespace kelvomar::recording {

// The longest game played unseen to its end or to a moment of it (--verify,
// --games, --resume, watching): check point 36,000,000 is ten hours of play
// and more. A file or a link can say that a game goes on far beyond that (a
// press, a "# at" line, a link's end of play at any check point up to 2^64),
// and played unseen, such a game would hold the machine for as long as it
// says: a longer game is refused, not played.
inline constexpr std::uint64_t kLongestGame = 36'000'000;

// "" when the game ends within kLongestGame, else why it is refused, in a
// few words without a file's name.
std::string TooLongToPlay(const GamePresses& game);

// Plays the game to its end: the program's own (F5, the break key, Quit),
// or else the check point it had run to, where it is cut (a game that
// TooLongToPlay refuses is run that far all the same). A press ends the
// program a little after its check point (the panic key's handler runs a
// check point of its own; the break key waits for the next tone): the run
// looks a few check points further for such an end. Faults of the program
// itself escape as exceptions. (The game's end is an exception caught here:
// in the web build, this function's linker name must be among those allowed
// to catch, KELVOMAR_WEB_CATCHING in CMakeLists.txt, before the page calls it.)
Summary PlayToEnd(const GamePresses& game);

}  // namespace kelvomar::recording
