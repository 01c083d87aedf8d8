#pragma once
// The commands that play nothing in a window: --verify, --link, --games, and
// finding the game that --resume continues. Each returns the exit code.

#include <cstdio>
#include <memory>
#include <string>

#include "app/games_folder.h"
#include "recording/kept_game.h"

namespace kelvomar::app {

// --verify SOURCE: the game played headless to its end; its summary on out.
int VerifyCommand(const std::string& source, std::FILE* out, std::FILE* err);

// --link SOURCE: the link that holds the game, at site, on out.
int LinkCommand(const std::string& source, const std::string& site, std::FILE* out,
                std::FILE* err);

// The game of a file or a link as a replay script on out (the page saves a
// shared game's recording with it).
int ScriptCommand(const std::string& source, std::FILE* out, std::FILE* err);

// --games: the kept games in folder, newest first, one a line on out:
// "N START score S submarines K length TIME finished|unfinished FILE".
int GamesCommand(const std::string& folder, std::FILE* out, std::FILE* err);

// The game --resume continues: the newest kept game in folder that did not
// end by F5 or the break key and that no other run is playing, its file open
// and locked. Damaged files are passed over with a warning on err.
struct GameToResume {
  std::unique_ptr<KeptGameFile> file;
  recording::KeptGame kept;
};
bool FindGameToResume(const std::string& folder, GameToResume& game, std::string& error,
                      std::FILE* err);

}  // namespace kelvomar::app
