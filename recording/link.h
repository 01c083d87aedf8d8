#pragma once
// A game as a link: the page's address, "#g=", and the presses packed. Other
// tools read these links and later versions must read today's: keep the
// format of every tag as it is, and give a changed one a new tag.
//
// Format "1": the tag, then base64url (no padding) of one entry after
// another, each a variable-length integer (seven bits a byte, lowest first,
// the high bit set on every byte but the last): its two lowest bits a key
// class, the rest the check point's distance from the previous entry's (from
// 0 for the first). Class 0 is F10, 1 Up, 2 Down; class 3 is followed by a
// second integer naming the key: 0 Quit, 1 Break, 8, 9, 13, 27 and 32 to 126
// the character, 128 plus the scan code a key without one (F1 is 187), and
// 2 for no key but the check point the game had run to, the last entry.

#include <string>
#include <string_view>

#include "recording/game_presses.h"

namespace kelvomar::recording {

// Where scripts/web.sh serves the page.
inline constexpr std::string_view kDefaultSite = "http://127.0.0.1:8080/";

// The part after "g=": the tag and the packed presses.
std::string LinkPayload(const GamePresses& game);

// A command-line argument that is a link rather than a file name: it starts
// with "g=", "#g=", "http://" or "https://".
bool IsLink(std::string_view text);

// Reads a link whole ("http://host/#g=...", "#g=...", or "g=...") into game.
// On failure returns false and says what is wrong in error, in one line.
bool ReadLink(std::string_view link, GamePresses& game, std::string& error);

// An address a link may begin with: http or https, a host, nothing but
// printable characters, no fragment of its own. It is only ever printed.
bool IsSiteAddress(std::string_view site);

}  // namespace kelvomar::recording
