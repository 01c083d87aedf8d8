#include "app/window_host.h"

#if KELVOMAR_HAVE_SDL
#include "app/icon.h"
#include "host/sdl/sdl_host.h"
#endif


namespace kelvomar::app {

#if KELVOMAR_HAVE_SDL

// Large enough for a task switcher; the desktop scales it down from there.
constexpr int kWindowIconSize = 64;

std::unique_ptr<platform::Host> MakeWindowHost(const Options& options, std::string& error) {
  host::WindowSettings settings;
  settings.video.scale = options.scale;
  settings.video.fullscreen = options.fullscreen;
  settings.video.scaling = options.scaling;
  settings.video.palette = options.palette;
  settings.video.icon = IconPicture(kWindowIconSize);
  settings.appId = KELVOMAR_APP_ID;
  settings.mute = options.mute;
  settings.speed = options.speed;
  settings.unpaced = options.unpaced;
  return host::MakeSdlHost(settings, error);
}

#else

std::unique_ptr<platform::Host> MakeWindowHost(const Options&, std::string& error) {
  error = "this build has no window host; run with --headless";
  return nullptr;
}

#endif

}  // namespace kelvomar::app
