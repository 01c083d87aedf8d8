#pragma once
// Real keys become the old PC's keys here, through one table, and nowhere
// else. Each front end names its real keys with the host-neutral names
// below; the table gives their meaning. A few keys belong to the host rather
// than to the game: Pause, Alt+Enter and F12.

#include <cstdint>

#include "platform/keys.h"

namespace kelvomar::host {

// A real key. A printable ASCII character names the key that types it
// without Shift in the player's layout (letters in lower case), as do
// Backspace, Tab, Return, Escape, Space and Delete by their control
// characters; the keys that type nothing have names of their own.
enum class HostKey : std::int32_t {
  kNone = 0,
  kBackspace = '\b',
  kTab = '\t',
  kReturn = '\r',
  kEscape = 0x1b,
  kSpace = ' ',
  kDelete = 0x7f,
  kUp = 0x100,
  kDown,
  kLeft,
  kRight,
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
  kPause,
  kKeypad0,
  kKeypad1,
  kKeypad2,
  kKeypad3,
  kKeypad4,
  kKeypad5,
  kKeypad6,
  kKeypad7,
  kKeypad8,
  kKeypad9,
  kKeypadPeriod,
  kKeypadDivide,
  kKeypadMultiply,
  kKeypadMinus,
  kKeypadPlus,
  kKeypadEnter,
  kShift,
  kCtrl,
  kAlt,
  kSuper,
  kAltGr,
  kCapsLock,
  kNumLock,
  kScrollLock,
  kPageUp,
  kPageDown,
  kHome,
  kEnd,
  kOther,  // a key with no name here (Insert, F13, ...)
};

constexpr HostKey CharacterKey(char c) { return static_cast<HostKey>(c); }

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

MappedKey MapKey(HostKey key, KeyMods mods);

}  // namespace kelvomar::host
