/*
 * Decides whether a window manager will handle full screen: on X11 it looks for the fullscreen
 * state among the atoms the root window lists as supported, and every other system or build is
 * trusted to handle it.
 */
#include "host/sdl/window_manager.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if KELVOMAR_HAVE_X11 && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace kelvomar::host {

#if KELVOMAR_HAVE_X11 && defined(SDL_VIDEO_DRIVER_X11)

namespace {

// A window manager that follows the desktop's conventions lists the window
// states it supports on the root window; full screen must be among them.
bool AnnouncesFullscreen(Display* display) {
  // With only_if_exists set to True, an atom that no client has created comes back as None, which
  // means no window manager that follows these conventions is running.
  const Atom supported = XInternAtom(display, "_NET_SUPPORTED", True);
  const Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
  if (supported == None || fullscreen == None) {
    return false;
  }
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  // The length counts 32-bit units, so up to 4096 atoms are read in one call.
  constexpr long kMostAtoms = 4096;
  if (XGetWindowProperty(display, DefaultRootWindow(display), supported, 0, kMostAtoms, False,
                         XA_ATOM, &type, &format, &count, &after, &data) != Success ||
      data == nullptr) {
    return false;
  }
  bool found = false;
  // Anything other than a list of 32-bit atoms is treated as not announcing full screen.
  if (type == XA_ATOM && format == 32) {
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count && !found; ++i) {
      found = atoms[i] == fullscreen;
    }
  }
  XFree(data);
  return found;
}

}  // namespace

bool WindowManagerDoesFullscreen(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  // If SDL cannot describe the window, or the window is not on X11, the answer is true and SDL's
  // own full screen is used.
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return true;
  }
  return AnnouncesFullscreen(info.info.x11.display);
}

#else

// Builds without X11 support always leave full screen to SDL.
bool WindowManagerDoesFullscreen(SDL_Window*) { return true; }

#endif

}  // namespace kelvomar::host
