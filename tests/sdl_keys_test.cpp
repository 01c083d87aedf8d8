// SDL's key names become the host-neutral names of the key table.

#include <gtest/gtest.h>

#include <SDL_keycode.h>

#include "host/sdl/sdl_events.h"

namespace kelvomar {
namespace {

using host::HostKey;

TEST(SdlKeyNames, EveryKeyTheTableKnowsHasItsName) {
  const struct {
    SDL_Keycode keycode;
    HostKey expected;
  } cases[] = {
      {SDLK_a, host::CharacterKey('a')},
      {SDLK_z, host::CharacterKey('z')},
      {SDLK_7, host::CharacterKey('7')},
      {SDLK_SLASH, host::CharacterKey('/')},
      {SDLK_HASH, host::CharacterKey('#')},
      {SDLK_RETURN, HostKey::kReturn},
      {SDLK_ESCAPE, HostKey::kEscape},
      {SDLK_BACKSPACE, HostKey::kBackspace},
      {SDLK_TAB, HostKey::kTab},
      {SDLK_SPACE, HostKey::kSpace},
      {SDLK_DELETE, HostKey::kDelete},
      {SDLK_UP, HostKey::kUp},
      {SDLK_RIGHT, HostKey::kRight},
      {SDLK_F1, HostKey::kF1},
      {SDLK_F10, HostKey::kF10},
      {SDLK_F12, HostKey::kF12},
      {SDLK_PAUSE, HostKey::kPause},
      {SDLK_KP_0, HostKey::kKeypad0},
      {SDLK_KP_ENTER, HostKey::kKeypadEnter},
      {SDLK_KP_PLUS, HostKey::kKeypadPlus},
      {SDLK_LSHIFT, HostKey::kShift},
      {SDLK_RSHIFT, HostKey::kShift},
      {SDLK_RCTRL, HostKey::kCtrl},
      {SDLK_MODE, HostKey::kAltGr},
      {SDLK_CAPSLOCK, HostKey::kCapsLock},
      {SDLK_HOME, HostKey::kOther},
      {SDLK_F13, HostKey::kOther},
      {SDLK_UNKNOWN, HostKey::kOther},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(host::SdlKeyName(c.keycode), c.expected) << "keycode " << c.keycode;
  }
}

}  // namespace
}  // namespace kelvomar
