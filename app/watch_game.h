#pragma once
// --watch: a game played again in the window at its own pace, with pause,
// seek, speed and taking over (host/paced/watching.h).

#include <cstdio>
#include <string>

#include "app/options.h"
#include "host/backend.h"
#include "host/paced/paced_host.h"
#include "host/paced/watching.h"
#include "recording/game_presses.h"

namespace kelvomar::app {

// The whole game run once, unseen, before it is watched: its length, its
// end, and which check point is reached when. The end is the program's own
// (F5, the break key, Quit) or else the check point the game had run to,
// where it is cut; a break key pressed there ends the program at the tone
// after it, one check point further at most.
// (The game's end is an exception caught here and in WatchAndPlay: in the
// web build their linker names, and those of the runs WatchAndPlay makes,
// must be among those allowed to catch, KELVOMAR_WEB_CATCHING in
// CMakeLists.txt.)
host::GameTimeline MeasureGame(const recording::GamePresses& game);

// Watches game through backend's parts until the window closes, or until
// the watcher takes it over and plays it to its end, kept as a new game in
// keepFolder ("": kept nowhere) and its summary line on out. watching holds
// the game's timeline (MeasureGame). Watching starts at the game's own pace;
// a game taken over goes at the player's (--speed). Returns the exit code.
int WatchAndPlay(const recording::GamePresses& game, host::Watching& watching,
                 host::Backend& backend, const std::string& keepFolder, std::FILE* out,
                 std::FILE* err, const host::PaceSettings& playersPace = {});

// --watch with options.watchSource: a file, a link, or the number of a kept
// game as --games lists it. Returns the exit code.
int WatchGame(const Options& options, std::FILE* out, std::FILE* err);

}  // namespace kelvomar::app
