/*
 * Builds the native window backend: copies the command-line options, the icon and the app id into
 * host::WindowSettings and returns whatever the SDL backend factory makes of them. Unlike
 * MakeWindowHost, it sets no speed or unpaced pacing. A build without SDL gets nullptr and a
 * message pointing to --headless.
 */
#include "app/window.h"

#if KELVOMAR_HAVE_SDL
#include "app/icon.h"
#include "host/sdl/sdl_backend.h"
#endif

namespace kelvomar::app {

#if KELVOMAR_HAVE_SDL

namespace {

// Large enough for a task switcher; the desktop scales it down from there.
constexpr int kWindowIconSize = 64;

}  // namespace

std::unique_ptr<host::Backend> MakeWindowBackend(const Options& options, host::PaceStats* stats,
                                                 std::string& error) {
  host::WindowSettings settings;
  settings.video.scale = options.scale;
  // A size is copied only when the command line gave one.
  if (options.size) {
    settings.video.width = options.size->w;
    settings.video.height = options.size->h;
  }
  settings.video.fullscreen = options.fullscreen;
  settings.video.scaling = options.scaling;
  settings.video.palette = options.palette;
  settings.video.icon = IconPicture(kWindowIconSize);
  settings.appId = KELVOMAR_APP_ID;
  settings.mute = options.mute;
  settings.volume = options.volume;
  settings.stats = stats;
  return host::MakeSdlBackend(settings, error);
}

#else

std::unique_ptr<host::Backend> MakeWindowBackend(const Options&, host::PaceStats*,
                                                 std::string& error) {
  error = "this build has no window host; run with --headless";
  return nullptr;
}

#endif

}  // namespace kelvomar::app
