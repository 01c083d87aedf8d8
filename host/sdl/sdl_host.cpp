#include "host/sdl/sdl_host.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/paced/paced_host.h"
#include "host/paced/steady_clock.h"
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
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) {
    return false;
  }
  if (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0) {
    return true;
  }
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  return asked != nullptr && std::strstr(asked, driver) != nullptr;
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

class NoSpeaker final : public Speaker {
 public:
  void Start(int, std::uint64_t, bool) override {}
  void Silence() override {}
  void Hold(bool) override {}
};

// SDL itself, for as long as the host lives: quits after every unit is gone.
struct SdlLibrary {
  SdlLibrary() = default;
  SdlLibrary(const SdlLibrary&) = delete;
  SdlLibrary& operator=(const SdlLibrary&) = delete;
  ~SdlLibrary() { SDL_Quit(); }
};

class SdlHost final : public WindowHost {
 public:
  SdlHost(std::unique_ptr<SdlLibrary> library, std::unique_ptr<SdlVideo> video,
          std::unique_ptr<Speaker> speaker, const WindowSettings& settings)
      : library_(std::move(library)),
        video_(std::move(video)),
        speaker_(std::move(speaker)),
        paced_(events_, *video_, *speaker_, clock_,
               PaceSettings{settings.speed, settings.unpaced, stderr, "", nullptr, settings.stats}) {}

  platform::SyncResult Sync(std::uint64_t nowUs, const platform::Page& page,
                            platform::PressSink& presses) override {
    return paced_.Sync(nowUs, page, presses);
  }
  void StartTone(int hz, std::uint64_t lengthUs) override { paced_.StartTone(hz, lengthUs); }
  void SilenceTone() override { paced_.SilenceTone(); }
  State WindowState() const override { return {video_->Fullscreen(), video_->WindowedSize()}; }

 private:
  // Declared in the order they are built; destroyed the other way round, so
  // the window and the sound card are closed before SDL quits.
  std::unique_ptr<SdlLibrary> library_;
  std::unique_ptr<SdlVideo> video_;
  std::unique_ptr<Speaker> speaker_;
  SdlEvents events_;
  SteadyClock clock_;
  PacedHost paced_;
};

}  // namespace

std::unique_ptr<WindowHost> MakeSdlHost(const WindowSettings& settings, std::string& error) {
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
    speaker = std::make_unique<NoSpeaker>();
  }
  return std::make_unique<SdlHost>(std::move(library), std::move(video), std::move(speaker),
                                   settings);
}

}  // namespace kelvomar::host
