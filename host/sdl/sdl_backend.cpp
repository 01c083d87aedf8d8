#include "host/sdl/sdl_backend.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/steady_clock.h"
#include "host/sdl/sdl_audio.h"
#include "host/sdl/sdl_events.h"

namespace kelvomar::host {

namespace {

constexpr char kNoDisplay[] =
    "no display available (neither DISPLAY nor WAYLAND_DISPLAY leads to one)";

// SDL falls back on drivers that draw into memory when it finds no display.
// A player would see nothing, so those count only when asked for by name
// (SDL_VIDEODRIVER=dummy, as the tests do).
bool DisplayFound() {
  if (DriverDrawsOnScreen()) {
    return true;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  return driver != nullptr && asked != nullptr && std::strstr(asked, driver) != nullptr;
}

// On a desktop without X11 or Wayland there is nothing to open. Saying so
// before SDL starts keeps the display libraries from adding messages of their
// own to our one line.
bool NoDisplayToTry() {
#if defined(__unix__) && !defined(__APPLE__)
  const auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
  };
  return !set("SDL_VIDEODRIVER") && !set("DISPLAY") && !set("WAYLAND_DISPLAY");
#else
  return false;
#endif
}

// SDL 2.26 reads the window's class and application id from these variables
// when its video starts; a value the user set stays.
void NameWindowClass(const std::string& appId) {
#if defined(__unix__) && !defined(__APPLE__)
  if (!appId.empty()) {
    setenv("SDL_VIDEO_X11_WMCLASS", appId.c_str(), 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", appId.c_str(), 0);
  }
#else
  (void)appId;
#endif
}

// SDL itself, for as long as the host lives: quits after every unit is gone.
struct SdlLibrary {
  SdlLibrary() = default;
  SdlLibrary(const SdlLibrary&) = delete;
  SdlLibrary& operator=(const SdlLibrary&) = delete;
  ~SdlLibrary() { SDL_Quit(); }
};

class SdlBackend final : public Backend {
 public:
  SdlBackend(std::unique_ptr<SdlLibrary> library, std::unique_ptr<SdlVideo> video,
             std::unique_ptr<Speaker> speaker)
      : library_(std::move(library)), video_(std::move(video)), speaker_(std::move(speaker)) {}

  EventSource& events() override { return events_; }
  Display& display() override { return *video_; }
  Speaker& speaker() override { return *speaker_; }
  Clock& clock() override { return clock_; }
  WindowState Window() const override {
    const Rect windowed = video_->WindowedSize();
    return {video_->Fullscreen(), windowed.w, windowed.h};
  }

 private:
  // Declared in the order they are built; destroyed the other way round, so
  // the window and the sound card are closed before SDL quits.
  std::unique_ptr<SdlLibrary> library_;
  std::unique_ptr<SdlVideo> video_;
  std::unique_ptr<Speaker> speaker_;
  SdlEvents events_;
  SteadyClock clock_;
};

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend(const WindowSettings& settings, std::string& error) {
  if (NoDisplayToTry()) {
    error = kNoDisplay;
    return nullptr;
  }
  NameWindowClass(settings.appId);
  SDL_SetHint(SDL_HINT_APP_NAME, "Kelvomar");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display available: ") + SDL_GetError();
    SDL_Quit();
    return nullptr;
  }
  auto library = std::make_unique<SdlLibrary>();
  if (!DisplayFound()) {
    error = kNoDisplay;
    return nullptr;
  }
  auto video = SdlVideo::Open(settings.video, error);
  if (video == nullptr) {
    return nullptr;
  }
  std::unique_ptr<Speaker> speaker;
  if (!settings.mute) {
    std::string soundError;
    speaker = SdlSpeaker::Open(settings.volume, settings.stats, soundError);
    if (speaker == nullptr) {
      std::fprintf(stderr, "kelvomar: %s; playing silently\n", soundError.c_str());
    }
  }
  if (speaker == nullptr) {
    speaker = std::make_unique<SilentSpeaker>();
  }
  return std::make_unique<SdlBackend>(std::move(library), std::move(video), std::move(speaker));
}

}  // namespace kelvomar::host
