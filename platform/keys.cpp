/*
 * Maps PcKey values to trap numbers, function key numbers and the names of replay scripts. Both
 * KeyFromName and KeyName search kNamedKeys first and fall back to a single printable character,
 * so a name turns back into the same key.
 */
#include "platform/keys.h"

#include <array>

namespace kelvomar::platform {

namespace {

struct NamedKey {
  std::string_view name;
  PcKey key;
};

// Keys that are written by name in replay scripts and in the trace.
constexpr std::array<NamedKey, 20> kNamedKeys{{
    {"F1", PcKey::Function(1)},   {"F2", PcKey::Function(2)},
    {"F3", PcKey::Function(3)},   {"F4", PcKey::Function(4)},
    {"F5", PcKey::Function(5)},   {"F6", PcKey::Function(6)},
    {"F7", PcKey::Function(7)},   {"F8", PcKey::Function(8)},
    {"F9", PcKey::Function(9)},   {"F10", PcKey::Function(10)},
    {"Up", PcKey::Up()},          {"Down", PcKey::Down()},
    {"Left", PcKey::Left()},      {"Right", PcKey::Right()},
    {"Enter", PcKey::Character('\r')},
    {"Escape", PcKey::Character('\x1b')},
    {"Backspace", PcKey::Character('\b')},
    {"Tab", PcKey::Character('\t')},
    {"Space", PcKey::Character(' ')},
    {"Break", PcKey::Break()},
}};

// Excludes space, which is written "Space", as well as control characters and code 127 and above.
bool Printable(int c) { return c > ' ' && c < 127; }

}  // namespace

// F3 (scan 61) gives 3; the cursor scan codes are not contiguous, hence the switch: Left (75)
// gives 12.
int TrapForKey(PcKey key) {
  if (key.kind != KeyKind::kExtended) {
    return 0;
  }
  if (const int f = FunctionKeyNumber(key); f != 0) {
    return f;
  }
  switch (key.code) {
    case PcKey::kScanUp: return 11;
    case PcKey::kScanLeft: return 12;
    case PcKey::kScanRight: return 13;
    case PcKey::kScanDown: return 14;
    default: return 0;
  }
}

int FunctionKeyNumber(PcKey key) {
  // Scan codes 59..68; 68 gives 10.
  if (key.kind == KeyKind::kExtended && key.code >= PcKey::kScanF1 &&
      key.code < PcKey::kScanF1 + 10) {
    return key.code - PcKey::kScanF1 + 1;
  }
  return 0;
}

std::optional<PcKey> KeyFromName(std::string_view name) {
  for (const auto& named : kNamedKeys) {
    if (named.name == name) {
      return named.key;
    }
  }
  // The cast keeps characters above 127 from reaching Printable as negative numbers.
  if (name.size() == 1 && Printable(static_cast<unsigned char>(name[0]))) {
    return PcKey::Character(name[0]);
  }
  return std::nullopt;
}

// For a character key the returned view points into the caller's buffer and lasts only as long as
// it does; control characters and unnamed extended keys give an empty view.
std::string_view KeyName(PcKey key, char (&buffer)[2]) {
  for (const auto& named : kNamedKeys) {
    if (named.key == key) {
      return named.name;
    }
  }
  if (key.kind == KeyKind::kCharacter && Printable(key.code)) {
    buffer[0] = static_cast<char>(key.code);
    buffer[1] = '\0';
    return {buffer, 1};
  }
  return {};
}

}  // namespace kelvomar::platform
