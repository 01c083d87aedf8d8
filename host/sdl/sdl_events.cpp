#include "host/sdl/sdl_events.h"

#include <SDL.h>

namespace kelvomar::host {

namespace {

bool Translate(const SDL_Event& sdl, HostEvent& event) {
  using Kind = HostEvent::Kind;
  switch (sdl.type) {
    case SDL_QUIT:
      event = {Kind::kQuit, {}, false};
      return true;
    case SDL_KEYDOWN: {
      const Uint16 mod = sdl.key.keysym.mod;
      const KeyMods mods{(mod & KMOD_SHIFT) != 0, (mod & KMOD_CTRL) != 0, (mod & KMOD_ALT) != 0,
                         (mod & KMOD_CAPS) != 0};
      event = {Kind::kKey, MapKey(sdl.key.keysym.sym, mods), sdl.key.repeat != 0};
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
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      event = {Kind::kRedraw, {}, false};
      return true;
    default:
      return false;
  }
}

}  // namespace

SdlEvents::SdlEvents() {
  // Keys are read as keys; no input method, no on-screen keyboard.
  SDL_StopTextInput();
}

bool SdlEvents::Poll(HostEvent& event) {
  SDL_Event sdl;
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
  return Translate(sdl, event) || Poll(event);
}

}  // namespace kelvomar::host
