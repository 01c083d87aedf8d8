// Gamepads under SDL's dummy drivers, with SDL's virtual joystick: a pad
// plugged in during play is taken up, every button of the table does what
// the table says, and a pad pulled out and plugged in again works again.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <vector>

#include "host/sdl/sdl_events.h"
#include "tests/sdl_dummy_drivers.h"

namespace kelvomar {
namespace {

using host::HostEvent;
using host::KeyAction;
using host::MappedKey;
using platform::PcKey;

std::vector<HostEvent> Drain(host::SdlEvents& events) {
  std::vector<HostEvent> got;
  HostEvent event;
  for (int i = 0; i < 5; ++i) {
    SDL_PumpEvents();
    while (events.Poll(event)) got.push_back(event);
  }
  return got;
}

using tests::SdlOnDummyDrivers;

TEST_F(SdlOnDummyDrivers, APadPlaysTheWholeGameThroughOneTable) {
  host::SdlEvents events;
  Drain(events);  // the pads are looked for once the first frame is up
  const struct {
    SDL_GameControllerButton button;
    MappedKey expected;
  } cases[] = {
      {SDL_CONTROLLER_BUTTON_A, {KeyAction::kGame, PcKey::Function(10)}},  // drop; any key
      {SDL_CONTROLLER_BUTTON_Y, {KeyAction::kGame, PcKey::Character('Y')}},
      {SDL_CONTROLLER_BUTTON_B, {KeyAction::kGame, PcKey::Character('N')}},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, {KeyAction::kGame, PcKey::Up()}},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, {KeyAction::kGame, PcKey::Down()}},
      {SDL_CONTROLLER_BUTTON_BACK, {KeyAction::kGame, PcKey::Function(5)}},
      {SDL_CONTROLLER_BUTTON_START, {KeyAction::kPause, {}}},
      {SDL_CONTROLLER_BUTTON_X, {KeyAction::kIgnore, {}}},  // nothing, but ends a pause
  };
  for (int plugged = 0; plugged < 2; ++plugged) {
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* joystick = SDL_JoystickOpen(index);  // to press its buttons
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
    EXPECT_TRUE(Drain(events).empty());  // plugging in is no key
    for (const auto& c : cases) {
      SDL_JoystickSetVirtualButton(joystick, c.button, 1);
      const auto down = Drain(events);
      ASSERT_EQ(down.size(), 1u) << "button " << c.button << ", plugged in " << plugged + 1;
      EXPECT_EQ(down[0].kind, HostEvent::Kind::kKey);
      EXPECT_EQ(down[0].key, c.expected) << "button " << c.button;
      SDL_JoystickSetVirtualButton(joystick, c.button, 0);
      EXPECT_TRUE(Drain(events).empty()) << "releasing is no key";
    }
    SDL_JoystickClose(joystick);
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
    Drain(events);
  }
}

}  // namespace
}  // namespace kelvomar
