#pragma once
// The window host: SDL's window, sound card and keyboard under the paced host.

#include <memory>
#include <string>

#include "host/paced/pace_stats.h"
#include "host/sound/square_wave.h"
#include "host/sdl/sdl_video.h"
#include "platform/host.h"

namespace kelvomar::host {

struct WindowSettings {
  VideoSettings video;
  bool mute = false;
  int volume = SquareWave::kDefaultVolume;  // percent of full scale
  PaceStats* stats = nullptr;               // --stats: counted here
  double speed = 1.0;    // virtual seconds per real second
  bool unpaced = false;  // --speed max
  // The window's class (X11) and application id (Wayland), by which the
  // desktop matches the window to its desktop entry and icon.
  std::string appId;
};

// The window host, and what of the window is remembered at exit.
class WindowHost : public platform::Host {
 public:
  struct State {
    bool fullscreen = false;
    Rect windowed;  // the window's size out of full screen
  };
  virtual State WindowState() const = 0;
};

// Opens the window and, unless muted, the sound card. Returns nullptr with
// one line in error when there is no display. A missing sound card is said
// once on standard error, and the game plays silently.
std::unique_ptr<WindowHost> MakeSdlHost(const WindowSettings& settings, std::string& error);

}  // namespace kelvomar::host
