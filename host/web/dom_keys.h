#pragma once
// The browser's keys through the key table: the names a browser gives a key
// (KeyboardEvent.key and .code) become the host-neutral names of
// host/keys/key_map.h, and the table gives their meaning. No browser here,
// so that the native tests check it too.

#include <cstdint>
#include <string_view>

#include "host/keys/key_map.h"
#include "host/keys/watch_keys.h"

namespace kelvomar::host {

// What a key press means. key: the character typed, or the key's name
// ("ArrowUp", "F5", "Pause"); code: the physical key ("Numpad8", "KeyA").
// The browser has already applied Shift and Caps Lock to the characters it
// reports; mods says which modifiers were down.
MappedKey MapDomKey(std::string_view key, std::string_view code, KeyMods mods);

// Whether the page keeps a key press from the browser for the game. The
// browser keeps every key it needs: each combination with Ctrl, Alt or Meta
// (Cmd on a Mac) other than Ctrl+Pause, the game's break key, so that
// reload, zoom, find, back and the like work; F11 and F12, its full screen
// and its tools (the page has buttons for its own full screen and picture);
// and every key the game ignores or a modifier alone. meta: Meta was held,
// which the key table has no use for.
bool KeyIsTheGames(const MappedKey& mapped, KeyMods mods, bool meta);

// What a key press means while a game is watched (the window's watching
// keys, by the browser's names); no command for any other key.
WatchCommand MapDomWatchKey(std::string_view key, std::string_view code, KeyMods mods);

// A watching command as two numbers in the page's queue of events, its kind
// and its value: for seeks the milliseconds of play (back when negative),
// for the speed its factor. A kind the program does not know is no command.
std::int32_t WatchValueForPage(const WatchCommand& command);
WatchCommand WatchFromPage(std::int32_t kind, std::int32_t value);

// A mapped key as one number, to wait in the page's queue of events.
std::int32_t PackKey(const MappedKey& mapped);
MappedKey UnpackKey(std::int32_t packed);

}  // namespace kelvomar::host
