#pragma once
// Where a game to play comes from: a replay script's file, or a link that
// holds the presses themselves (--replay, --verify, --link).

#include <cstddef>
#include <cstdio>
#include <string>

#include "app/run.h"
#include "recording/kept_game.h"

namespace kelvomar::app {

// Reads a file or a link (recording::IsLink tells which) into game; messages
// name a file as name says. A script recorded by another version gives one
// warning on err. On failure returns false with error, one line without the
// program's name: the file and the bad line's number, or what is wrong with
// the link.
bool LoadGame(const std::string& source, const std::string& name, recording::KeptGame& game,
              std::string& error, std::FILE* err);

// As LoadGame, for a game to be played unseen to its end or to a moment of
// it (--verify, --watch): a game longer than the longest played through
// (recording::kLongestGame) is refused too.
bool LoadGameToPlayThrough(const std::string& source, const std::string& name,
                           recording::KeptGame& game, std::string& error, std::FILE* err);

// Reads a replay script's file whole; false with error (naming the file as
// name says) when it cannot be read or is too large for one.
bool ReadScriptFile(const std::string& path, const std::string& name, std::string& text,
                    std::string& error);

// Warns on err, in one line, when a script was recorded by another version:
// its presses may now fall at other moments of the game.
void WarnOfOtherVersion(const std::string& path, std::string_view script, std::FILE* err);

}  // namespace kelvomar::app
