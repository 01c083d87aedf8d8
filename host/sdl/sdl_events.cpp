/*
 * Turns SDL's event queue into HostEvents. Key presses become mapped keys carrying the modifiers
 * and the repeat flag. Pad button presses are named through kSdlPadButtons and then mapped.
 * Window, quit and render-reset events get kinds of their own. Poll drains the queue until one
 * event translates, while Wait blocks for the first event; any event that translates to nothing is
 * dropped. Controllers are opened and closed as SDL reports them, but their subsystem starts only
 * after kPollsBeforePads calls to Poll.
 */
#include "host/sdl/sdl_events.h"

#include <SDL.h>

#include <array>
#include <utility>

#include "host/steady_clock.h"

namespace kelvomar::host {

namespace {

// SDL's names of the keys that type nothing; the others are their characters.
constexpr auto kSdlKeyNames = std::to_array<std::pair<SDL_Keycode, HostKey>>({
    {SDLK_UP, HostKey::kUp},
    {SDLK_DOWN, HostKey::kDown},
    {SDLK_LEFT, HostKey::kLeft},
    {SDLK_RIGHT, HostKey::kRight},
    {SDLK_F1, HostKey::kF1},
    {SDLK_F2, HostKey::kF2},
    {SDLK_F3, HostKey::kF3},
    {SDLK_F4, HostKey::kF4},
    {SDLK_F5, HostKey::kF5},
    {SDLK_F6, HostKey::kF6},
    {SDLK_F7, HostKey::kF7},
    {SDLK_F8, HostKey::kF8},
    {SDLK_F9, HostKey::kF9},
    {SDLK_F10, HostKey::kF10},
    {SDLK_F11, HostKey::kF11},
    {SDLK_F12, HostKey::kF12},
    {SDLK_PAUSE, HostKey::kPause},
    {SDLK_KP_0, HostKey::kKeypad0},
    {SDLK_KP_1, HostKey::kKeypad1},
    {SDLK_KP_2, HostKey::kKeypad2},
    {SDLK_KP_3, HostKey::kKeypad3},
    {SDLK_KP_4, HostKey::kKeypad4},
    {SDLK_KP_5, HostKey::kKeypad5},
    {SDLK_KP_6, HostKey::kKeypad6},
    {SDLK_KP_7, HostKey::kKeypad7},
    {SDLK_KP_8, HostKey::kKeypad8},
    {SDLK_KP_9, HostKey::kKeypad9},
    {SDLK_KP_PERIOD, HostKey::kKeypadPeriod},
    {SDLK_KP_DIVIDE, HostKey::kKeypadDivide},
    {SDLK_KP_MULTIPLY, HostKey::kKeypadMultiply},
    {SDLK_KP_MINUS, HostKey::kKeypadMinus},
    {SDLK_KP_PLUS, HostKey::kKeypadPlus},
    {SDLK_KP_ENTER, HostKey::kKeypadEnter},
    {SDLK_LSHIFT, HostKey::kShift},
    {SDLK_RSHIFT, HostKey::kShift},
    {SDLK_LCTRL, HostKey::kCtrl},
    {SDLK_RCTRL, HostKey::kCtrl},
    {SDLK_LALT, HostKey::kAlt},
    {SDLK_RALT, HostKey::kAlt},
    {SDLK_LGUI, HostKey::kSuper},
    {SDLK_RGUI, HostKey::kSuper},
    {SDLK_MODE, HostKey::kAltGr},
    {SDLK_CAPSLOCK, HostKey::kCapsLock},
    {SDLK_NUMLOCKCLEAR, HostKey::kNumLock},
    {SDLK_SCROLLLOCK, HostKey::kScrollLock},
    {SDLK_PAGEUP, HostKey::kPageUp},
    {SDLK_PAGEDOWN, HostKey::kPageDown},
    {SDLK_HOME, HostKey::kHome},
    {SDLK_END, HostKey::kEnd},
});

// When SDL took an event (its timestamp, in SDL's milliseconds), on the
// paced host's clock.
std::uint64_t ArrivedUs(Uint32 timestamp) {
  // SDL_GetTicks and the timestamp are both 32-bit millisecond counts, so their unsigned
  // difference is the event's age even across a wrap. For example, ticks 5000 and stamp 4990 give
  // 10 000 µs.
  const std::uint64_t ageUs = static_cast<std::uint64_t>(SDL_GetTicks() - timestamp) * 1000;
  const std::uint64_t now = SteadyClock::Now();
  // An age larger than the steady clock's reading would underflow, so in that case the arrival is
  // taken as now.
  return ageUs < now ? now - ageUs : now;
}

constexpr auto kSdlPadButtons = std::to_array<std::pair<SDL_GameControllerButton, PadButton>>({
    {SDL_CONTROLLER_BUTTON_A, PadButton::kSouth},
    {SDL_CONTROLLER_BUTTON_B, PadButton::kEast},
    {SDL_CONTROLLER_BUTTON_X, PadButton::kWest},
    {SDL_CONTROLLER_BUTTON_Y, PadButton::kNorth},
    {SDL_CONTROLLER_BUTTON_BACK, PadButton::kBack},
    {SDL_CONTROLLER_BUTTON_GUIDE, PadButton::kGuide},
    {SDL_CONTROLLER_BUTTON_START, PadButton::kStart},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, PadButton::kLeftStick},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, PadButton::kRightStick},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::kLeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadButton::kRightShoulder},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::kUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButton::kDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::kLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::kRight},
});

}  // namespace

// A linear search; any button missing from the table gives kOther.
PadButton SdlPadButton(int button) {
  for (const auto& [sdlButton, name] : kSdlPadButtons) {
    if (sdlButton == button) {
      return name;
    }
  }
  return PadButton::kOther;
}

// Returns true only when event was filled in. False tells the caller to read on.
bool SdlEvents::Translate(const SDL_Event& sdl, HostEvent& event) {
  using Kind = HostEvent::Kind;
  switch (sdl.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // For an added device SDL gives a device index, but for a removed one it gives an instance
      // id. That is why these two calls take different numbers.
      PadAdded(sdl.cdevice.which);
      return false;
    case SDL_CONTROLLERDEVICEREMOVED:
      PadRemoved(sdl.cdevice.which);
      return false;
    case SDL_CONTROLLERBUTTONDOWN:
      event = {Kind::kKey, MapPadButton(SdlPadButton(sdl.cbutton.button)), false,
               ArrivedUs(sdl.cbutton.timestamp)};
      return true;
    case SDL_QUIT:
      event = {Kind::kQuit, {}, false};
      return true;
    // Only presses are handled: SDL_KEYUP falls to default and is dropped. The KMOD masks cover
    // the left and right modifier keys alike.
    case SDL_KEYDOWN: {
      const Uint16 mod = sdl.key.keysym.mod;
      const KeyMods mods{(mod & KMOD_SHIFT) != 0, (mod & KMOD_CTRL) != 0, (mod & KMOD_ALT) != 0,
                         (mod & KMOD_CAPS) != 0};
      const HostKey name = SdlKeyName(sdl.key.keysym.sym);
      event = {Kind::kKey, MapKey(name, mods), sdl.key.repeat != 0, ArrivedUs(sdl.key.timestamp),
               MapWatchKey(name, mods)};
      return true;
    }
    case SDL_WINDOWEVENT:
      switch (sdl.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          event = {Kind::kHidden, {}, false};
          return true;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
          event = {Kind::kShown, {}, false};
          return true;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          event = {Kind::kRedraw, {}, false};
          return true;
        default:
          return false;
      }
    // SDL reports that render targets or the render device were reset. Like an expose, these ask
    // for a redraw.
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      event = {Kind::kRedraw, {}, false};
      return true;
    default:
      return false;
  }
}

HostKey SdlKeyName(std::int32_t keycode) {
  // SDL names the keys that type a character by that character, unshifted.
  if (keycode > 0 && keycode < 0x80) {
    // Codes 1 to 127 are cast unchanged, so HostKey's character keys carry their ASCII values.
    return static_cast<HostKey>(keycode);
  }
  for (const auto& [sdlKey, name] : kSdlKeyNames) {
    if (sdlKey == keycode) {
      return name;
    }
  }
  return HostKey::kOther;
}

SdlEvents::SdlEvents() {
  // Keys are read as keys; no input method, no on-screen keyboard.
  SDL_StopTextInput();
}

// Pads already plugged in arrive as added devices, as later ones do. Looking
// for them takes a while, so it waits until the first frame is up. No pads
// (no joystick support here) is no reason not to play.
void SdlEvents::StartPads() {
  padsStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  // This is set even when the start failed, so a missing subsystem is not retried on every poll.
  padsTried_ = true;
}

SdlEvents::~SdlEvents() {
  // Open pads are closed before the subsystem is quit. The subsystem is quit only if this object
  // started it.
  for (SDL_GameController* pad : pads_) {
    if (pad != nullptr) SDL_GameControllerClose(pad);
  }
  if (padsStarted_) {
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
}

void SdlEvents::PadAdded(int deviceIndex) {
  // A pad reported again under the same instance id is opened only once.
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  for (SDL_GameController* pad : pads_) {
    if (pad != nullptr && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id) {
      return;  // already open
    }
  }
  // Takes the first null slot. When no slot is null, the pad is not opened, and a failed open
  // leaves the slot null.
  for (SDL_GameController*& pad : pads_) {
    if (pad == nullptr) {
      pad = SDL_GameControllerOpen(deviceIndex);
      return;
    }
  }
}

void SdlEvents::PadRemoved(std::int32_t instance) {
  // Every open pad with that instance is closed, and its slot is freed for PadAdded.
  for (SDL_GameController*& pad : pads_) {
    if (pad != nullptr && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == instance) {
      SDL_GameControllerClose(pad);
      pad = nullptr;
    }
  }
}

bool SdlEvents::Poll(HostEvent& event) {
  // polls_ only counts while pads are untried, because once padsTried_ is set the && stops before
  // the increment.
  if (!padsTried_ && ++polls_ > kPollsBeforePads) {
    StartPads();
  }
  SDL_Event sdl;
  // Events that do not translate are taken off the queue here, after any pad handling, so one call
  // can use up several entries.
  while (SDL_PollEvent(&sdl) != 0) {
    if (Translate(sdl, event)) {
      return true;
    }
  }
  return false;
}

bool SdlEvents::Wait(HostEvent& event, int timeoutMs) {
  SDL_Event sdl;
  if (SDL_WaitEventTimeout(&sdl, timeoutMs) == 0) {
    return false;
  }
  // If the awaited event translated to nothing, the rest of the queue is read without waiting.
  // Wait may therefore return false before timeoutMs has passed.
  return Translate(sdl, event) || Poll(event);
}

}  // namespace kelvomar::host
