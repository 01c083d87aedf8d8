#pragma once
// Runs the whole program for a parsed command line and gives the exit code:
// 0 the program ended (or the headless limit was reached), 1 the host could
// not start, 2 a bad command line, a bad replay script or an output file
// that cannot be opened, 3 an internal error (a broken precondition of the
// platform, or any other failure that reached the entry).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>

#include "app/games_folder.h"
#include "app/options.h"
#include "game/game_state.h"
#include "platform/pc.h"
#include "recording/kept_game.h"

namespace kelvomar::app {

constexpr int kExitEnded = 0;
constexpr int kExitHostFailed = 1;
constexpr int kExitBadInput = 2;
constexpr int kExitInternalError = 3;

// A replay script is a few bytes per press, a ten-hour game under a
// megabyte; anything larger than this is not one. The page stops its
// download of one here too.
constexpr std::size_t kMaxReplayBytes = 4 * 1024 * 1024;

// The window remembers what the player changed in it in options.statePath
// at exit, if given; the settings file is only ever read. A game played in
// a window is kept (unless options.keep is off) and its summary printed on
// out when it ends; --verify, --link and --games print on out.
// startUs: the program's start on the steady clock, for --stats.
int Run(const Options& options, std::FILE* out, std::FILE* err, std::uint64_t startUs = 0);

// A game played in the window has ended on pc: its summary at the end of
// its kept file (keeper, if kept) and, for the player, on out.
void EndWindowGame(const platform::Pc& pc, const game::GameState& state,
                   recording::GameKeeper* keeper, std::FILE* out);
// A kept game's file that could not be written to the end says so on err.
void WarnIfCut(const KeptGameFile* file, std::FILE* err);

// The options as the window's remembered state, then the settings file,
// then the command line (argv, already parsed once into given) set them;
// configPath names the settings file in use, "" for none (headless without
// --config), statePath the window's remembered state, "" when headless.
Options WithSettings(const Options& given, int argc, const char* const* argv, std::FILE* err);

// The whole entry: parses argv, prints usage, version or errors, runs.
int Main(int argc, const char* const* argv);

// Runs body and gives its exit code. An exception that escapes it is an
// internal error: the stack unwinds first (so a window is closed and the
// display restored), then one line on err, and exit code 3.
int Guarded(const std::function<int()>& body, std::FILE* err);

}  // namespace kelvomar::app
