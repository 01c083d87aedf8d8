#pragma once
// The window's backend: SDL's window, sound card, keyboard and gamepads, the
// parts the paced host drives.

#include <memory>
#include <string>

#include "host/backend.h"
#include "host/paced/pace_stats.h"
#include "host/sound/square_wave.h"
#include "host/sdl/sdl_video.h"

namespace kelvomar::host {

struct WindowSettings {
  VideoSettings video;
  bool mute = false;
  int volume = SquareWave::kDefaultVolume;  // percent of full scale
  PaceStats* stats = nullptr;               // --stats: counted here
  // The window's class (X11) and application id (Wayland), by which the
  // desktop matches the window to its desktop entry and icon.
  std::string appId;
};

// Opens the window and, unless muted, the sound card. Returns nullptr with
// one line in error when there is no display. A missing sound card is said
// once on standard error, and the game plays silently.
std::unique_ptr<Backend> MakeSdlBackend(const WindowSettings& settings, std::string& error);

}  // namespace kelvomar::host
