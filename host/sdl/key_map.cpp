/*
 * Translates an SDL keycode plus the held modifiers into a MappedKey: either a key of the old PC
 * or an action of the host. Letters are worked out by arithmetic. Every other known key is found
 * by a linear search of kKeyTable, whose rows give a plain meaning and, while a named modifier is
 * held, an alternate one. Remaining printable ASCII codes pass through as their own character, and
 * anything else is ignored.
 */
#include "host/sdl/key_map.h"

#include <SDL_keycode.h>

#include <array>

namespace kelvomar::host {

namespace {

using platform::PcKey;

// Shorthands that build the table's entries. Host carries an empty PcKey, because a host action
// has no PC key.
constexpr MappedKey Game(PcKey key) { return {KeyAction::kGame, key}; }
constexpr MappedKey Char(char c) { return Game(PcKey::Character(c)); }
constexpr MappedKey Fn(int n) { return Game(PcKey::Function(n)); }
constexpr MappedKey Host(KeyAction action) { return {action, PcKey{}}; }

// Which modifier turns a key into its alternate meaning.
enum class Alternate : std::uint8_t { kNone, kShift, kCtrl, kAlt };

// One real key: its plain mapping, and the alternate that replaces it while the modifier in when
// is held. Rows with kNone leave alternate empty and never reach it.
struct KeyRow {
  SDL_Keycode keycode;
  MappedKey plain;
  Alternate when;
  MappedKey alternate;
};

// Every real key the game or the host knows, other than the letters (below).
// Characters follow the US layout's Shift; function keys ignore Shift, Ctrl
// and Alt, as the PC's key traps did.
constexpr auto kKeyTable = std::to_array<KeyRow>({
    {SDLK_RETURN, Char('\r'), Alternate::kAlt, Host(KeyAction::kFullscreen)},
    {SDLK_KP_ENTER, Char('\r'), Alternate::kAlt, Host(KeyAction::kFullscreen)},
    {SDLK_ESCAPE, Char('\x1b'), Alternate::kNone, {}},
    {SDLK_BACKSPACE, Char('\b'), Alternate::kNone, {}},
    {SDLK_TAB, Char('\t'), Alternate::kNone, {}},
    {SDLK_SPACE, Char(' '), Alternate::kNone, {}},
    {SDLK_UP, Game(PcKey::Up()), Alternate::kNone, {}},
    {SDLK_DOWN, Game(PcKey::Down()), Alternate::kNone, {}},
    {SDLK_LEFT, Game(PcKey::Left()), Alternate::kNone, {}},
    {SDLK_RIGHT, Game(PcKey::Right()), Alternate::kNone, {}},
    {SDLK_F1, Fn(1), Alternate::kNone, {}},
    {SDLK_F2, Fn(2), Alternate::kNone, {}},
    {SDLK_F3, Fn(3), Alternate::kNone, {}},
    {SDLK_F4, Fn(4), Alternate::kNone, {}},
    {SDLK_F5, Fn(5), Alternate::kNone, {}},
    {SDLK_F6, Fn(6), Alternate::kNone, {}},
    {SDLK_F7, Fn(7), Alternate::kNone, {}},
    {SDLK_F8, Fn(8), Alternate::kNone, {}},
    {SDLK_F9, Fn(9), Alternate::kNone, {}},
    {SDLK_F10, Fn(10), Alternate::kNone, {}},
    {SDLK_F12, Host(KeyAction::kScreenshot), Alternate::kNone, {}},
    // Ctrl+Pause is the PC's Ctrl+Break.
    {SDLK_PAUSE, Host(KeyAction::kPause), Alternate::kCtrl, Game(PcKey::Break())},
    {SDLK_1, Char('1'), Alternate::kShift, Char('!')},
    {SDLK_2, Char('2'), Alternate::kShift, Char('@')},
    {SDLK_3, Char('3'), Alternate::kShift, Char('#')},
    {SDLK_4, Char('4'), Alternate::kShift, Char('$')},
    {SDLK_5, Char('5'), Alternate::kShift, Char('%')},
    {SDLK_6, Char('6'), Alternate::kShift, Char('^')},
    {SDLK_7, Char('7'), Alternate::kShift, Char('&')},
    {SDLK_8, Char('8'), Alternate::kShift, Char('*')},
    {SDLK_9, Char('9'), Alternate::kShift, Char('(')},
    {SDLK_0, Char('0'), Alternate::kShift, Char(')')},
    {SDLK_BACKQUOTE, Char('`'), Alternate::kShift, Char('~')},
    {SDLK_MINUS, Char('-'), Alternate::kShift, Char('_')},
    {SDLK_EQUALS, Char('='), Alternate::kShift, Char('+')},
    {SDLK_LEFTBRACKET, Char('['), Alternate::kShift, Char('{')},
    {SDLK_RIGHTBRACKET, Char(']'), Alternate::kShift, Char('}')},
    {SDLK_BACKSLASH, Char('\\'), Alternate::kShift, Char('|')},
    {SDLK_SEMICOLON, Char(';'), Alternate::kShift, Char(':')},
    {SDLK_QUOTE, Char('\''), Alternate::kShift, Char('"')},
    {SDLK_COMMA, Char(','), Alternate::kShift, Char('<')},
    {SDLK_PERIOD, Char('.'), Alternate::kShift, Char('>')},
    {SDLK_SLASH, Char('/'), Alternate::kShift, Char('?')},
    {SDLK_KP_0, Char('0'), Alternate::kNone, {}},
    {SDLK_KP_1, Char('1'), Alternate::kNone, {}},
    {SDLK_KP_2, Char('2'), Alternate::kNone, {}},
    {SDLK_KP_3, Char('3'), Alternate::kNone, {}},
    {SDLK_KP_4, Char('4'), Alternate::kNone, {}},
    {SDLK_KP_5, Char('5'), Alternate::kNone, {}},
    {SDLK_KP_6, Char('6'), Alternate::kNone, {}},
    {SDLK_KP_7, Char('7'), Alternate::kNone, {}},
    {SDLK_KP_8, Char('8'), Alternate::kNone, {}},
    {SDLK_KP_9, Char('9'), Alternate::kNone, {}},
    {SDLK_KP_PERIOD, Char('.'), Alternate::kNone, {}},
    {SDLK_KP_DIVIDE, Char('/'), Alternate::kNone, {}},
    {SDLK_KP_MULTIPLY, Char('*'), Alternate::kNone, {}},
    {SDLK_KP_MINUS, Char('-'), Alternate::kNone, {}},
    {SDLK_KP_PLUS, Char('+'), Alternate::kNone, {}},
    {SDLK_LSHIFT, Host(KeyAction::kModifier), Alternate::kNone, {}},
    {SDLK_RSHIFT, Host(KeyAction::kModifier), Alternate::kNone, {}},
    {SDLK_LCTRL, Host(KeyAction::kModifier), Alternate::kNone, {}},
    {SDLK_RCTRL, Host(KeyAction::kModifier), Alternate::kNone, {}},
    {SDLK_LALT, Host(KeyAction::kModifier), Alternate::kNone, {}},
    {SDLK_RALT, Host(KeyAction::kModifier), Alternate::kNone, {}},
    {SDLK_LGUI, Host(KeyAction::kModifier), Alternate::kNone, {}},
    {SDLK_RGUI, Host(KeyAction::kModifier), Alternate::kNone, {}},
    {SDLK_MODE, Host(KeyAction::kModifier), Alternate::kNone, {}},
    {SDLK_CAPSLOCK, Host(KeyAction::kModifier), Alternate::kNone, {}},
    {SDLK_NUMLOCKCLEAR, Host(KeyAction::kModifier), Alternate::kNone, {}},
    {SDLK_SCROLLLOCK, Host(KeyAction::kModifier), Alternate::kNone, {}},
});

// Only the row's own modifier is looked at. So Ctrl+1 (a Shift row) or Shift+F1 (a kNone row) both
// give the plain mapping.
bool Held(Alternate when, KeyMods mods) {
  switch (when) {
    case Alternate::kShift: return mods.shift;
    case Alternate::kCtrl: return mods.ctrl;
    case Alternate::kAlt: return mods.alt;
    // kNone falls through to false, so such rows always yield plain.
    case Alternate::kNone: break;
  }
  return false;
}

}  // namespace

// Checks in this order: letters, the table, printable ASCII, then nothing. The first match wins.
MappedKey MapKey(std::int32_t keycode, KeyMods mods) {
  // Letters: SDL names them by their lower-case character; Shift and Caps
  // Lock each turn them to capitals and cancel each other, as on the PC.
  if (keycode >= SDLK_a && keycode <= SDLK_z) {
    const char lower = static_cast<char>(keycode);
    // For 'q', Shift alone or Caps Lock alone gives 'q' − 'a' + 'A' = 'Q'. Both together, or
    // neither, leave 'q'.
    return Char(mods.shift != mods.capsLock ? static_cast<char>(lower - 'a' + 'A') : lower);
  }
  for (const KeyRow& row : kKeyTable) {
    if (row.keycode == keycode) {
      // For example, SDLK_1 with Shift gives '!', but with Ctrl only it gives '1'. Ctrl+Pause
      // gives the game's Break instead of the host's pause.
      return Held(row.when, mods) ? row.alternate : row.plain;
    }
  }
  // Other layouts put printable characters on keys of their own (the German
  // '+', the British '#'): those give their own character, unshifted.
  if (keycode > ' ' && keycode < 127) {
    // Only codes 33 to 126 reach here as characters, and Shift is not applied to them.
    return Char(static_cast<char>(keycode));
  }
  // Everything else falls here and maps to kIgnore with an empty key. This includes Home and F11,
  // whose SDL keycodes lie outside that range and are missing from the table.
  return {};
}

}  // namespace kelvomar::host
