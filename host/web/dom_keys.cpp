/*
 * Turns browser key events into the key table's meanings, and packs watching commands and mapped
 * keys into 32-bit numbers for the page's event queue. MapDomKey tries the keypad by physical code
 * first, then a single printable character, then the named keys. MapDomWatchKey skips the keypad
 * step and lowers capitals. The page gets seek values in milliseconds, and the commands hold a
 * thousand times that. PackKey and UnpackKey give the action, the kind and the code one byte each.
 */
#include "host/web/dom_keys.h"

#include <array>
#include <utility>

namespace kelvomar::host {

namespace {

// The browser's names of the keys that type nothing (KeyboardEvent.key).
constexpr auto kDomKeyNames = std::to_array<std::pair<std::string_view, HostKey>>({
    {"Enter", HostKey::kReturn},
    {"Escape", HostKey::kEscape},
    {"Backspace", HostKey::kBackspace},
    {"Tab", HostKey::kTab},
    {"Delete", HostKey::kDelete},
    {"ArrowUp", HostKey::kUp},
    {"ArrowDown", HostKey::kDown},
    {"ArrowLeft", HostKey::kLeft},
    {"ArrowRight", HostKey::kRight},
    {"F1", HostKey::kF1},
    {"F2", HostKey::kF2},
    {"F3", HostKey::kF3},
    {"F4", HostKey::kF4},
    {"F5", HostKey::kF5},
    {"F6", HostKey::kF6},
    {"F7", HostKey::kF7},
    {"F8", HostKey::kF8},
    {"F9", HostKey::kF9},
    {"F10", HostKey::kF10},
    {"F11", HostKey::kF11},
    {"F12", HostKey::kF12},
    {"Pause", HostKey::kPause},
    // Ctrl+Pause reaches the browser as "Cancel" on some systems.
    {"Cancel", HostKey::kPause},
    {"Shift", HostKey::kShift},
    {"Control", HostKey::kCtrl},
    {"Alt", HostKey::kAlt},
    {"Meta", HostKey::kSuper},
    {"OS", HostKey::kSuper},
    {"AltGraph", HostKey::kAltGr},
    {"CapsLock", HostKey::kCapsLock},
    {"NumLock", HostKey::kNumLock},
    {"ScrollLock", HostKey::kScrollLock},
    {"PageUp", HostKey::kPageUp},
    {"PageDown", HostKey::kPageDown},
    {"Home", HostKey::kHome},
    {"End", HostKey::kEnd},
});

// The keypad's keys that type a character, by their physical names.
constexpr auto kKeypadCodes = std::to_array<std::pair<std::string_view, HostKey>>({
    {"Numpad0", HostKey::kKeypad0},
    {"Numpad1", HostKey::kKeypad1},
    {"Numpad2", HostKey::kKeypad2},
    {"Numpad3", HostKey::kKeypad3},
    {"Numpad4", HostKey::kKeypad4},
    {"Numpad5", HostKey::kKeypad5},
    {"Numpad6", HostKey::kKeypad6},
    {"Numpad7", HostKey::kKeypad7},
    {"Numpad8", HostKey::kKeypad8},
    {"Numpad9", HostKey::kKeypad9},
    {"NumpadDecimal", HostKey::kKeypadPeriod},
    {"NumpadDivide", HostKey::kKeypadDivide},
    {"NumpadMultiply", HostKey::kKeypadMultiply},
    {"NumpadSubtract", HostKey::kKeypadMinus},
    {"NumpadAdd", HostKey::kKeypadPlus},
    {"NumpadEnter", HostKey::kKeypadEnter},
});

// Linear search, first match wins. kNone when the name is absent; both "Pause" and "Cancel" give
// kPause.
template <std::size_t N>
HostKey Find(const std::array<std::pair<std::string_view, HostKey>, N>& table,
             std::string_view name) {
  for (const auto& [domName, hostKey] : table) {
    if (domName == name) {
      return hostKey;
    }
  }
  return HostKey::kNone;
}

}  // namespace

MappedKey MapDomKey(std::string_view key, std::string_view code, KeyMods mods) {
  // The keypad's keys by where they are, as long as they type (Num Lock on,
  // or Enter and the operators); with Num Lock off they are cursor keys.
  if (const HostKey keypad = Find(kKeypadCodes, code);
      keypad != HostKey::kNone && (key.size() == 1 || key == "Enter")) {
    return MapKey(keypad, mods);
  }
  // Printable ASCII only (32 to 126). A multi-byte character such as "é" has a size above 1, so it
  // goes to the named table and ends as kOther.
  if (key.size() == 1 && key[0] >= ' ' && key[0] < 127) {
    const char c = key[0];
    if (c >= 'A' && c <= 'Z') {
      // A capital: Shift or Caps Lock made it; the table makes it again.
      return MapKey(CharacterKey(static_cast<char>(c - 'A' + 'a')), {true, mods.ctrl, mods.alt, false});
    }
    if (c >= 'a' && c <= 'z') {
      // Shift and Caps Lock are both cleared, so a lowercase letter typed with Shift over Caps
      // Lock stays lowercase.
      return MapKey(CharacterKey(c), {false, mods.ctrl, mods.alt, false});
    }
    // Any other character already is what Shift made of its key: the table
    // must not shift it again.
    return MapKey(CharacterKey(c), {false, mods.ctrl, mods.alt, mods.capsLock});
  }
  const HostKey named = Find(kDomKeyNames, key);
  // An unlisted name becomes kOther, not kNone.
  return MapKey(named == HostKey::kNone ? HostKey::kOther : named, mods);
}

WatchCommand MapDomWatchKey(std::string_view key, std::string_view, KeyMods mods) {
  if (key.size() == 1 && key[0] >= ' ' && key[0] < 127) {
    const char c = key[0];
    // Capitals are lowered but mods pass unchanged, so "A" and "a" with the same modifiers give
    // the same command.
    return MapWatchKey(CharacterKey(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c),
                       mods);
  }
  // An unlisted name passes kNone on to MapWatchKey.
  return MapWatchKey(Find(kDomKeyNames, key), mods);
}

namespace {

bool IsSeek(WatchCommand::Kind kind) {
  return kind == WatchCommand::Kind::kSeekBy || kind == WatchCommand::Kind::kSeekTo;
}

}  // namespace

std::int32_t WatchValueForPage(const WatchCommand& command) {
  // Seek values are divided by 1000, truncating toward zero (-1500 becomes -1). Other kinds pass
  // unchanged.
  return static_cast<std::int32_t>(IsSeek(command.kind) ? command.value / 1000 : command.value);
}

WatchCommand WatchFromPage(std::int32_t kind, std::int32_t value) {
  // Only kinds from 1 through kTakeOver are read; 0, negatives and larger numbers give the default
  // command.
  if (kind <= 0 || kind > static_cast<std::int32_t>(WatchCommand::Kind::kTakeOver)) {
    return {};
  }
  const auto known = static_cast<WatchCommand::Kind>(kind);
  // Widening to 64 bits before multiplying means a large millisecond value cannot overflow 32
  // bits.
  return {known, IsSeek(known) ? std::int64_t{value} * 1000 : value};
}

bool KeyIsTheGames(const MappedKey& mapped, KeyMods mods, bool meta) {
  // Ctrl+Pause, the break key, goes to the game even though Ctrl is held.
  if (mapped == MappedKey{KeyAction::kGame, platform::PcKey::Break()}) {
    return true;
  }
  if (mods.ctrl || mods.alt || meta) {
    return false;
  }
  // With no modifier, only game keys and the pause key are kept from the browser.
  return mapped.action == KeyAction::kGame || mapped.action == KeyAction::kPause;
}

std::int32_t PackKey(const MappedKey& mapped) {
  // Action in bits 0–7, kind in bits 8–15, code in bits 16–23. For example, action 1, kind 2, code
  // 65 packs as 0x410201.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(mapped.action) |
                                   static_cast<std::uint32_t>(mapped.key.kind) << 8 |
                                   static_cast<std::uint32_t>(mapped.key.code) << 16);
}

MappedKey UnpackKey(std::int32_t packed) {
  const auto bits = static_cast<std::uint32_t>(packed);
  // Masks each byte back out, reversing PackKey for fields that fit in a byte.
  return {static_cast<KeyAction>(bits & 0xFF),
          {static_cast<platform::KeyKind>((bits >> 8) & 0xFF),
           static_cast<std::uint8_t>((bits >> 16) & 0xFF)}};
}

}  // namespace kelvomar::host
