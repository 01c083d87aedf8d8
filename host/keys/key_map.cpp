#include "host/keys/key_map.h"

#include <array>

namespace kelvomar::host {

namespace {

using platform::PcKey;

constexpr MappedKey Game(PcKey key) { return {KeyAction::kGame, key}; }
constexpr MappedKey Char(char c) { return Game(PcKey::Character(c)); }
constexpr MappedKey Fn(int n) { return Game(PcKey::Function(n)); }
constexpr MappedKey Host(KeyAction action) { return {action, PcKey{}}; }

// Which modifier turns a key into its alternate meaning.
enum class Alternate : std::uint8_t { kNone, kShift, kCtrl, kAlt };

struct KeyRow {
  HostKey key;
  MappedKey plain;
  Alternate when;
  MappedKey alternate;
};

// Every real key the game or the host knows, other than the letters (below).
// Characters follow the US layout's Shift; function keys ignore Shift, Ctrl
// and Alt, as the PC's key traps did.
constexpr auto kKeyTable = std::to_array<KeyRow>({
    // Host difference: Alt+Enter (full screen) and F12 (screenshot) are the
    // host's own keys; the old PC had neither a window nor an F12.
    {HostKey::kReturn, Char('\r'), Alternate::kAlt, Host(KeyAction::kFullscreen)},
    {HostKey::kKeypadEnter, Char('\r'), Alternate::kAlt, Host(KeyAction::kFullscreen)},
    {HostKey::kEscape, Char('\x1b'), Alternate::kNone, {}},
    {HostKey::kBackspace, Char('\b'), Alternate::kNone, {}},
    {HostKey::kTab, Char('\t'), Alternate::kNone, {}},
    {HostKey::kSpace, Char(' '), Alternate::kNone, {}},
    {HostKey::kUp, Game(PcKey::Up()), Alternate::kNone, {}},
    {HostKey::kDown, Game(PcKey::Down()), Alternate::kNone, {}},
    {HostKey::kLeft, Game(PcKey::Left()), Alternate::kNone, {}},
    {HostKey::kRight, Game(PcKey::Right()), Alternate::kNone, {}},
    {HostKey::kF1, Fn(1), Alternate::kNone, {}},
    {HostKey::kF2, Fn(2), Alternate::kNone, {}},
    {HostKey::kF3, Fn(3), Alternate::kNone, {}},
    {HostKey::kF4, Fn(4), Alternate::kNone, {}},
    {HostKey::kF5, Fn(5), Alternate::kNone, {}},
    {HostKey::kF6, Fn(6), Alternate::kNone, {}},
    {HostKey::kF7, Fn(7), Alternate::kNone, {}},
    {HostKey::kF8, Fn(8), Alternate::kNone, {}},
    {HostKey::kF9, Fn(9), Alternate::kNone, {}},
    {HostKey::kF10, Fn(10), Alternate::kNone, {}},
    // Host difference: Delete is F10 as well, for keyboards whose F keys
    // need Fn. It typed no character on the PC and meant nothing to the game,
    // so it takes no other key's place: at the title and on the instruction
    // pages it does what F10 does there, and it is recorded as F10.
    {HostKey::kDelete, Fn(10), Alternate::kNone, {}},
    {HostKey::kF12, Host(KeyAction::kScreenshot), Alternate::kNone, {}},
    // Ctrl+Pause is the PC's Ctrl+Break.
    {HostKey::kPause, Host(KeyAction::kPause), Alternate::kCtrl, Game(PcKey::Break())},
    {CharacterKey('1'), Char('1'), Alternate::kShift, Char('!')},
    {CharacterKey('2'), Char('2'), Alternate::kShift, Char('@')},
    {CharacterKey('3'), Char('3'), Alternate::kShift, Char('#')},
    {CharacterKey('4'), Char('4'), Alternate::kShift, Char('$')},
    {CharacterKey('5'), Char('5'), Alternate::kShift, Char('%')},
    {CharacterKey('6'), Char('6'), Alternate::kShift, Char('^')},
    {CharacterKey('7'), Char('7'), Alternate::kShift, Char('&')},
    {CharacterKey('8'), Char('8'), Alternate::kShift, Char('*')},
    {CharacterKey('9'), Char('9'), Alternate::kShift, Char('(')},
    {CharacterKey('0'), Char('0'), Alternate::kShift, Char(')')},
    {CharacterKey('`'), Char('`'), Alternate::kShift, Char('~')},
    {CharacterKey('-'), Char('-'), Alternate::kShift, Char('_')},
    {CharacterKey('='), Char('='), Alternate::kShift, Char('+')},
    {CharacterKey('['), Char('['), Alternate::kShift, Char('{')},
    {CharacterKey(']'), Char(']'), Alternate::kShift, Char('}')},
    {CharacterKey('\\'), Char('\\'), Alternate::kShift, Char('|')},
    {CharacterKey(';'), Char(';'), Alternate::kShift, Char(':')},
    {CharacterKey('\''), Char('\''), Alternate::kShift, Char('"')},
    {CharacterKey(','), Char(','), Alternate::kShift, Char('<')},
    {CharacterKey('.'), Char('.'), Alternate::kShift, Char('>')},
    {CharacterKey('/'), Char('/'), Alternate::kShift, Char('?')},
    {HostKey::kKeypad0, Char('0'), Alternate::kNone, {}},
    {HostKey::kKeypad1, Char('1'), Alternate::kNone, {}},
    {HostKey::kKeypad2, Char('2'), Alternate::kNone, {}},
    {HostKey::kKeypad3, Char('3'), Alternate::kNone, {}},
    {HostKey::kKeypad4, Char('4'), Alternate::kNone, {}},
    {HostKey::kKeypad5, Char('5'), Alternate::kNone, {}},
    {HostKey::kKeypad6, Char('6'), Alternate::kNone, {}},
    {HostKey::kKeypad7, Char('7'), Alternate::kNone, {}},
    {HostKey::kKeypad8, Char('8'), Alternate::kNone, {}},
    {HostKey::kKeypad9, Char('9'), Alternate::kNone, {}},
    {HostKey::kKeypadPeriod, Char('.'), Alternate::kNone, {}},
    {HostKey::kKeypadDivide, Char('/'), Alternate::kNone, {}},
    {HostKey::kKeypadMultiply, Char('*'), Alternate::kNone, {}},
    {HostKey::kKeypadMinus, Char('-'), Alternate::kNone, {}},
    {HostKey::kKeypadPlus, Char('+'), Alternate::kNone, {}},
    {HostKey::kShift, Host(KeyAction::kModifier), Alternate::kNone, {}},
    {HostKey::kCtrl, Host(KeyAction::kModifier), Alternate::kNone, {}},
    {HostKey::kAlt, Host(KeyAction::kModifier), Alternate::kNone, {}},
    {HostKey::kSuper, Host(KeyAction::kModifier), Alternate::kNone, {}},
    {HostKey::kAltGr, Host(KeyAction::kModifier), Alternate::kNone, {}},
    {HostKey::kCapsLock, Host(KeyAction::kModifier), Alternate::kNone, {}},
    {HostKey::kNumLock, Host(KeyAction::kModifier), Alternate::kNone, {}},
    {HostKey::kScrollLock, Host(KeyAction::kModifier), Alternate::kNone, {}},
});

bool Held(Alternate when, KeyMods mods) {
  switch (when) {
    case Alternate::kShift: return mods.shift;
    case Alternate::kCtrl: return mods.ctrl;
    case Alternate::kAlt: return mods.alt;
    case Alternate::kNone: break;
  }
  return false;
}

}  // namespace

MappedKey MapKey(HostKey key, KeyMods mods) {
  const auto code = static_cast<std::int32_t>(key);
  // Letters: named by their lower-case character; Shift and Caps Lock each
  // turn them to capitals and cancel each other, as on the PC.
  if (code >= 'a' && code <= 'z') {
    const char lower = static_cast<char>(code);
    return Char(mods.shift != mods.capsLock ? static_cast<char>(lower - 'a' + 'A') : lower);
  }
  for (const KeyRow& row : kKeyTable) {
    if (row.key == key) {
      return Held(row.when, mods) ? row.alternate : row.plain;
    }
  }
  // Other layouts put printable characters on keys of their own (the German
  // '+', the British '#'): those give their own character, unshifted.
  if (code > ' ' && code < 127) {
    return Char(static_cast<char>(code));
  }
  return {};
}

}  // namespace kelvomar::host
