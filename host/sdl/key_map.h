#pragma once
// Real keys become the old PC's keys here, through one table, and nowhere
// else. A few keys belong to the host rather than to the game: Pause, Alt+Enter
// and F12.

#include <cstdint>

#include "platform/keys.h"

namespace kelvomar::host {

enum class KeyAction : std::uint8_t {
  kIgnore,      // a key the game never sees (Home, F11, ...); it still ends a pause
  kModifier,    // Shift, Ctrl, Alt or a lock key alone: not a key press
  kGame,        // a key of the old PC: MappedKey::key
  kPause,       // the Pause key without Ctrl: suspend until the next key
  kFullscreen,  // Alt+Enter
  kScreenshot,  // F12: the raw page as a PNG
};

struct KeyMods {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool capsLock = false;
};

struct MappedKey {
  KeyAction action = KeyAction::kIgnore;
  platform::PcKey key{};
  bool operator==(const MappedKey&) const = default;
};

// keycode is an SDL_Keycode (the key's meaning in the user's layout).
MappedKey MapKey(std::int32_t keycode, KeyMods mods);

}  // namespace kelvomar::host
