// The window's keys mean what the same physical keys mean on the page. Each
// key of a US keyboard, alone and with Shift, Ctrl or Alt, goes through SDL's
// event queue and the window's event source, and must come out as the
// page's backend maps the browser's names of that key (which combinations
// the page then leaves to the browser is the page's own choice). The two
// backends name keys each their own way (SDL by key codes, the browser by
// strings): a key either of them forgets, or a modifier one of them drops,
// shows here as a key that plays differently in the window and on the page.

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "host/sdl/sdl_events.h"
#include "host/web/dom_keys.h"
#include "tests/sdl_dummy_drivers.h"

namespace kelvomar {
namespace {

using host::HostEvent;
using host::KeyMods;
using host::MappedKey;

// One physical key: SDL's scan code, and what the browser calls it (the key
// as typed alone and with Shift, nullptr where Shift is not tried, and the
// key's code).
struct PhysicalKey {
  SDL_Scancode scancode;
  const char* key;
  const char* shifted;
  const char* code;
};

std::vector<PhysicalKey> UsKeyboard() {
  std::vector<PhysicalKey> keys;
  static const char* const kLetters[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i",
                                         "j", "k", "l", "m", "n", "o", "p", "q", "r",
                                         "s", "t", "u", "v", "w", "x", "y", "z"};
  static const char* const kCapitals[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                          "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                          "S", "T", "U", "V", "W", "X", "Y", "Z"};
  static const char* const kLetterCodes[] = {
      "KeyA", "KeyB", "KeyC", "KeyD", "KeyE", "KeyF", "KeyG", "KeyH", "KeyI",
      "KeyJ", "KeyK", "KeyL", "KeyM", "KeyN", "KeyO", "KeyP", "KeyQ", "KeyR",
      "KeyS", "KeyT", "KeyU", "KeyV", "KeyW", "KeyX", "KeyY", "KeyZ"};
  for (int i = 0; i < 26; ++i) {
    keys.push_back({static_cast<SDL_Scancode>(SDL_SCANCODE_A + i), kLetters[i], kCapitals[i],
                    kLetterCodes[i]});
  }
  const PhysicalKey others[] = {
      {SDL_SCANCODE_1, "1", "!", "Digit1"},
      {SDL_SCANCODE_2, "2", "@", "Digit2"},
      {SDL_SCANCODE_3, "3", "#", "Digit3"},
      {SDL_SCANCODE_4, "4", "$", "Digit4"},
      {SDL_SCANCODE_5, "5", "%", "Digit5"},
      {SDL_SCANCODE_6, "6", "^", "Digit6"},
      {SDL_SCANCODE_7, "7", "&", "Digit7"},
      {SDL_SCANCODE_8, "8", "*", "Digit8"},
      {SDL_SCANCODE_9, "9", "(", "Digit9"},
      {SDL_SCANCODE_0, "0", ")", "Digit0"},
      {SDL_SCANCODE_GRAVE, "`", "~", "Backquote"},
      {SDL_SCANCODE_MINUS, "-", "_", "Minus"},
      {SDL_SCANCODE_EQUALS, "=", "+", "Equal"},
      {SDL_SCANCODE_LEFTBRACKET, "[", "{", "BracketLeft"},
      {SDL_SCANCODE_RIGHTBRACKET, "]", "}", "BracketRight"},
      {SDL_SCANCODE_BACKSLASH, "\\", "|", "Backslash"},
      {SDL_SCANCODE_SEMICOLON, ";", ":", "Semicolon"},
      {SDL_SCANCODE_APOSTROPHE, "'", "\"", "Quote"},
      {SDL_SCANCODE_COMMA, ",", "<", "Comma"},
      {SDL_SCANCODE_PERIOD, ".", ">", "Period"},
      {SDL_SCANCODE_SLASH, "/", "?", "Slash"},
      {SDL_SCANCODE_SPACE, " ", " ", "Space"},
      {SDL_SCANCODE_RETURN, "Enter", "Enter", "Enter"},
      {SDL_SCANCODE_ESCAPE, "Escape", "Escape", "Escape"},
      {SDL_SCANCODE_BACKSPACE, "Backspace", "Backspace", "Backspace"},
      {SDL_SCANCODE_TAB, "Tab", "Tab", "Tab"},
      {SDL_SCANCODE_UP, "ArrowUp", "ArrowUp", "ArrowUp"},
      {SDL_SCANCODE_DOWN, "ArrowDown", "ArrowDown", "ArrowDown"},
      {SDL_SCANCODE_LEFT, "ArrowLeft", "ArrowLeft", "ArrowLeft"},
      {SDL_SCANCODE_RIGHT, "ArrowRight", "ArrowRight", "ArrowRight"},
      {SDL_SCANCODE_F1, "F1", "F1", "F1"},
      {SDL_SCANCODE_F2, "F2", "F2", "F2"},
      {SDL_SCANCODE_F3, "F3", "F3", "F3"},
      {SDL_SCANCODE_F4, "F4", "F4", "F4"},
      {SDL_SCANCODE_F5, "F5", "F5", "F5"},
      {SDL_SCANCODE_F6, "F6", "F6", "F6"},
      {SDL_SCANCODE_F7, "F7", "F7", "F7"},
      {SDL_SCANCODE_F8, "F8", "F8", "F8"},
      {SDL_SCANCODE_F9, "F9", "F9", "F9"},
      {SDL_SCANCODE_F10, "F10", "F10", "F10"},
      {SDL_SCANCODE_F11, "F11", "F11", "F11"},
      {SDL_SCANCODE_F12, "F12", "F12", "F12"},
      {SDL_SCANCODE_PAUSE, "Pause", "Pause", "Pause"},
      {SDL_SCANCODE_DELETE, "Delete", "Delete", "Delete"},
      // The keypad with Num Lock on; Shift there is the system's business.
      {SDL_SCANCODE_KP_0, "0", nullptr, "Numpad0"},
      {SDL_SCANCODE_KP_1, "1", nullptr, "Numpad1"},
      {SDL_SCANCODE_KP_2, "2", nullptr, "Numpad2"},
      {SDL_SCANCODE_KP_3, "3", nullptr, "Numpad3"},
      {SDL_SCANCODE_KP_4, "4", nullptr, "Numpad4"},
      {SDL_SCANCODE_KP_5, "5", nullptr, "Numpad5"},
      {SDL_SCANCODE_KP_6, "6", nullptr, "Numpad6"},
      {SDL_SCANCODE_KP_7, "7", nullptr, "Numpad7"},
      {SDL_SCANCODE_KP_8, "8", nullptr, "Numpad8"},
      {SDL_SCANCODE_KP_9, "9", nullptr, "Numpad9"},
      {SDL_SCANCODE_KP_PERIOD, ".", nullptr, "NumpadDecimal"},
      {SDL_SCANCODE_KP_DIVIDE, "/", nullptr, "NumpadDivide"},
      {SDL_SCANCODE_KP_MULTIPLY, "*", nullptr, "NumpadMultiply"},
      {SDL_SCANCODE_KP_MINUS, "-", nullptr, "NumpadSubtract"},
      {SDL_SCANCODE_KP_PLUS, "+", nullptr, "NumpadAdd"},
      {SDL_SCANCODE_KP_ENTER, "Enter", "Enter", "NumpadEnter"},
      {SDL_SCANCODE_LSHIFT, "Shift", "Shift", "ShiftLeft"},
      {SDL_SCANCODE_RSHIFT, "Shift", "Shift", "ShiftRight"},
      {SDL_SCANCODE_LCTRL, "Control", "Control", "ControlLeft"},
      {SDL_SCANCODE_RCTRL, "Control", "Control", "ControlRight"},
      {SDL_SCANCODE_LALT, "Alt", "Alt", "AltLeft"},
      {SDL_SCANCODE_LGUI, "Meta", "Meta", "MetaLeft"},
      {SDL_SCANCODE_CAPSLOCK, "CapsLock", "CapsLock", "CapsLock"},
      {SDL_SCANCODE_NUMLOCKCLEAR, "NumLock", "NumLock", "NumLock"},
      {SDL_SCANCODE_SCROLLLOCK, "ScrollLock", "ScrollLock", "ScrollLock"},
      // Keys the game has no use for: nothing, in both.
      {SDL_SCANCODE_HOME, "Home", "Home", "Home"},
      {SDL_SCANCODE_PAGEUP, "PageUp", "PageUp", "PageUp"},
      {SDL_SCANCODE_F13, "F13", "F13", "F13"},
  };
  keys.insert(keys.end(), std::begin(others), std::end(others));
  return keys;
}

using tests::SdlOnDummyDrivers;

// One SDL event through the window's event source; false when it gives none.
bool Through(host::SdlEvents& events, SDL_Event sdl, HostEvent& out) {
  sdl.common.timestamp = SDL_GetTicks();
  EXPECT_EQ(SDL_PushEvent(&sdl), 1) << SDL_GetError();
  bool got = false;
  HostEvent event;
  while (events.Poll(event)) {
    EXPECT_FALSE(got) << "one event became two";
    out = event;
    got = true;
  }
  return got;
}

TEST_F(SdlOnDummyDrivers, EveryKeyMeansInTheWindowWhatItMeansOnThePage) {
  host::SdlEvents events;
  const struct {
    const char* name;
    Uint16 sdlMods;
    KeyMods domMods;
    bool shifted;
  } holds[] = {
      {"alone", KMOD_NONE, {}, false},
      {"Shift", KMOD_LSHIFT, {true, false, false, false}, true},
      {"Ctrl", KMOD_LCTRL, {false, true, false, false}, false},
      {"Alt", KMOD_LALT, {false, false, true, false}, false},
  };
  int keysOfTheGame = 0;
  for (const PhysicalKey& key : UsKeyboard()) {
    for (const auto& hold : holds) {
      if (hold.shifted && key.shifted == nullptr) continue;
      SDL_Event sdl{};
      sdl.type = SDL_KEYDOWN;
      sdl.key.state = SDL_PRESSED;
      sdl.key.keysym.scancode = key.scancode;
      sdl.key.keysym.sym = SDL_GetKeyFromScancode(key.scancode);
      sdl.key.keysym.mod = hold.sdlMods;
      HostEvent event;
      ASSERT_TRUE(Through(events, sdl, event)) << key.code;
      ASSERT_EQ(event.kind, HostEvent::Kind::kKey);
      EXPECT_FALSE(event.repeat);
      const MappedKey onThePage =
          host::MapDomKey(hold.shifted ? key.shifted : key.key, key.code, hold.domMods);
      EXPECT_EQ(event.key, onThePage) << key.code << " " << hold.name;
      keysOfTheGame += onThePage.action == host::KeyAction::kGame ? 1 : 0;
    }
  }
  EXPECT_GT(keysOfTheGame, 200);  // the comparison was not of nothing with nothing
}

// A held key's repeats are marked so (the host's own keys act once per
// press), and the window's comings and goings are the paced host's events.
TEST_F(SdlOnDummyDrivers, RepeatsAndTheWindowsEventsComeThrough) {
  host::SdlEvents events;
  SDL_Event repeat{};
  repeat.type = SDL_KEYDOWN;
  repeat.key.keysym.scancode = SDL_SCANCODE_F12;
  repeat.key.keysym.sym = SDLK_F12;
  repeat.key.repeat = 1;
  HostEvent event;
  ASSERT_TRUE(Through(events, repeat, event));
  EXPECT_TRUE(event.repeat);
  EXPECT_EQ(event.key.action, host::KeyAction::kScreenshot);

  const struct {
    SDL_WindowEventID id;
    HostEvent::Kind kind;
  } windows[] = {
      {SDL_WINDOWEVENT_MINIMIZED, HostEvent::Kind::kHidden},
      {SDL_WINDOWEVENT_HIDDEN, HostEvent::Kind::kHidden},
      {SDL_WINDOWEVENT_RESTORED, HostEvent::Kind::kShown},
      {SDL_WINDOWEVENT_SHOWN, HostEvent::Kind::kShown},
      {SDL_WINDOWEVENT_EXPOSED, HostEvent::Kind::kRedraw},
      {SDL_WINDOWEVENT_SIZE_CHANGED, HostEvent::Kind::kRedraw},
  };
  for (const auto& w : windows) {
    SDL_Event sdl{};
    sdl.type = SDL_WINDOWEVENT;
    sdl.window.event = static_cast<Uint8>(w.id);
    ASSERT_TRUE(Through(events, sdl, event)) << int{w.id};
    EXPECT_EQ(event.kind, w.kind) << int{w.id};
  }
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_TRUE(Through(events, quit, event));
  EXPECT_EQ(event.kind, HostEvent::Kind::kQuit);
  SDL_Event moved{};
  moved.type = SDL_WINDOWEVENT;
  moved.window.event = SDL_WINDOWEVENT_MOVED;
  EXPECT_FALSE(Through(events, moved, event));
}

}  // namespace
}  // namespace kelvomar
