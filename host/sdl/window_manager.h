#pragma once
// Whether the desktop's window manager will put a window in full screen when
// asked. On X11 with no window manager, or one that ignores the request,
// asking changes nothing on the screen while SDL believes the window now
// covers it; there the window makes itself full screen instead.

struct SDL_Window;

namespace kelvomar::host {

// True where the system itself looks after full screen (every system but
// X11, and X11 with a window manager that announces it).
bool WindowManagerDoesFullscreen(SDL_Window* window);

}  // namespace kelvomar::host
