/*
 * Builds the window host from the parsed command line. When SDL is built in, the options are
 * copied into host::WindowSettings and the SDL host is wrapped in an adapter. The adapter passes
 * syncing and tones straight through, and reports the window state in the shape the settings file
 * remembers. Otherwise the build reports only that it has no window host.
 */
#include "app/window_host.h"

#if KELVOMAR_HAVE_SDL
#include "app/icon.h"
#include "host/sdl/sdl_host.h"
#endif


namespace kelvomar::app {

#if KELVOMAR_HAVE_SDL

namespace {

// Large enough for a task switcher; the desktop scales it down from there.
constexpr int kWindowIconSize = 64;

// Owns the SDL host it was made with; every call goes to that host.
class SdlWindowHost final : public WindowHost {
 public:
  explicit SdlWindowHost(std::unique_ptr<host::WindowHost> sdl) : sdl_(std::move(sdl)) {}
  platform::SyncResult Sync(std::uint64_t nowUs, const platform::Page& page,
                            platform::PressSink& presses) override {
    return sdl_->Sync(nowUs, page, presses);
  }
  void StartTone(int hz, std::uint64_t lengthUs) override { sdl_->StartTone(hz, lengthUs); }
  void SilenceTone() override { sdl_->SilenceTone(); }
  RememberedWindow Window() const override {
    const host::WindowHost::State state = sdl_->WindowState();
    // Takes the windowed size even when full screen, so the remembered size is the one to restore
    // on leaving full screen.
    return {state.fullscreen, {state.windowed.w, state.windowed.h}};
  }

 private:
  std::unique_ptr<host::WindowHost> sdl_;
};

}  // namespace

std::unique_ptr<WindowHost> MakeWindowHost(const Options& options, host::PaceStats* stats,
                                           std::string& error) {
  host::WindowSettings settings;
  settings.video.scale = options.scale;
  // With no size given, width and height keep their defaults in host::WindowSettings.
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
  settings.speed = options.speed;
  settings.unpaced = options.unpaced;
  auto sdl = host::MakeSdlHost(settings, error);
  // Nothing is wrapped on failure; error is left as MakeSdlHost left it.
  if (sdl == nullptr) {
    return nullptr;
  }
  return std::make_unique<SdlWindowHost>(std::move(sdl));
}

#else

std::unique_ptr<WindowHost> MakeWindowHost(const Options&, host::PaceStats*, std::string& error) {
  error = "this build has no window host; run with --headless";
  return nullptr;
}

#endif

}  // namespace kelvomar::app
