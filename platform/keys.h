#pragma once
// The keys of the old PC as the game sees them. Host keys become these in
// host/ only; the names are those of the replay script and the trace.

#include <cstdint>
#include <optional>
#include <string_view>

namespace kelvomar::platform {

enum class KeyKind : std::uint8_t {
  kCharacter,  // code: the character, 1..127
  kExtended,   // code: the scan code of a key without a character
  kBreak,      // Ctrl+Break: not a trap, not a character
};

struct PcKey {
  KeyKind kind = KeyKind::kCharacter;
  std::uint8_t code = 0;
  bool operator==(const PcKey&) const = default;

  static constexpr PcKey Character(char c) {
    return {KeyKind::kCharacter, static_cast<std::uint8_t>(c)};
  }
  static constexpr PcKey Extended(std::uint8_t scan) { return {KeyKind::kExtended, scan}; }
  // n = 1..10
  static constexpr PcKey Function(int n) {
    return Extended(static_cast<std::uint8_t>(kScanF1 + n - 1));
  }
  static constexpr PcKey Up() { return Extended(kScanUp); }
  static constexpr PcKey Down() { return Extended(kScanDown); }
  static constexpr PcKey Left() { return Extended(kScanLeft); }
  static constexpr PcKey Right() { return Extended(kScanRight); }
  static constexpr PcKey Break() { return {KeyKind::kBreak, 0}; }

  // Scan codes of the keys without a character.
  static constexpr std::uint8_t kScanF1 = 59;  // F1..F10 are 59..68
  static constexpr std::uint8_t kScanUp = 72;
  static constexpr std::uint8_t kScanLeft = 75;
  static constexpr std::uint8_t kScanRight = 77;
  static constexpr std::uint8_t kScanDown = 80;
};

// Key trap watching this key: 1..10 for F1..F10, 11 cursor up, 12 cursor
// left, 13 cursor right, 14 cursor down; 0 for a key no trap watches.
int TrapForKey(PcKey key);

// The function key number 1..10 of a key, or 0.
int FunctionKeyNumber(PcKey key);

// Names: "F1".."F10", "Up", "Down", "Left", "Right", "Enter", "Escape",
// "Backspace", "Tab", "Space", "Break", or one printable character other than
// space. Returns nothing for a name that is none of these.
std::optional<PcKey> KeyFromName(std::string_view name);
// The name of a key; keys without a name give "".
std::string_view KeyName(PcKey key, char (&buffer)[2]);

}  // namespace kelvomar::platform
