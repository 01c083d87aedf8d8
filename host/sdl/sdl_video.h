#pragma once
// The window: the page at 4:3, letterboxed, sharply scaled, in the phosphor
// colour of the player's choice. The picture is drawn in software (it is a
// small page) and only where it changed. It goes straight into the window's
// own pixels where the system has them (X11, Windows): no graphics driver is
// loaded, which keeps the program small and quick to start. Elsewhere
// (Wayland, macOS) it goes through an SDL renderer, with vsync.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "host/backend.h"
#include "host/picture/page_scaler.h"
#include "host/picture/picture.h"
#include "host/picture/rgba_png.h"
#include "host/picture/screenshot_files.h"
#include "host/sdl/watch_overlay.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_PixelFormat;

namespace kelvomar::host {

struct VideoSettings {
  int scale = 3;  // window height = scale x 200 rows
  int width = 0;  // an exact window size instead of scale, when not 0
  int height = 0;
  bool fullscreen = false;
  Scaling scaling = Scaling::kSharp;
  Palette palette = Palette::kWhite;
  RgbaPicture icon;  // the window's icon; none when empty
};

// Whether SDL's video driver draws on a real screen: its dummy and offscreen
// drivers draw into memory (SDL's video must be initialised).
bool DriverDrawsOnScreen();

class SdlVideo final : public Display {
 public:
  // Opens the window (SDL's video must be initialised). On failure returns
  // nullptr with one line in error.
  static std::unique_ptr<SdlVideo> Open(const VideoSettings& settings, std::string& error);
  ~SdlVideo() override;
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;

  void Present(const platform::Page& page, bool whole) override;
  void ToggleFullscreen() override;
  double RefreshHz() const override { return refreshHz_; }
  void ShowWatch(const WatchStatus& status) override;
  void SavePicture(const platform::Page& page, std::uint64_t checkPoint) override {
    screenshots_.Save(page, checkPoint);
  }

  bool Fullscreen() const;
  // The window's size out of full screen, in the system's window units.
  Rect WindowedSize() const;

 private:
  SdlVideo() = default;
  bool OpenRenderer(std::string& error);
  void ShowIcon(const RgbaPicture& icon);
  // Plans the picture for an output of w x h; true when it changed.
  bool Replan(int w, int h, const SDL_PixelFormat* format);
  void PresentToSurface(const platform::Page& page, bool whole);
  void PresentToRenderer(const platform::Page& page, bool whole);
  void ReadRefreshRate();
  // The watching controls over the picture: in the window's pixels, or on
  // the renderer after the picture. Where they go, or an empty box.
  Rect DrawOverlay(std::uint32_t* pixels, int pitch);
  void RenderOverlay();

  VideoSettings settings_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;  // only where the window has no pixels of its own
  SDL_Texture* texture_ = nullptr;    // the picture, for the renderer
  int outputW_ = -1;
  int outputH_ = -1;
  std::uint32_t formatCode_ = 0;
  Rect picture_;  // where the page goes in the output
  PageScaler scaler_;
  PageScaler::Ramp ramp_{};
  platform::Page drawn_;  // the page as the picture now shows it
  double refreshHz_ = 60;
  Rect windowed_;  // the place and size to come back to from full screen
  bool ownFullscreen_ = false;  // covering the display without a window manager's help
  ScreenshotFiles screenshots_;  // F12's, in the current folder
  WatchOverlay overlay_;
  bool overlayDrawn_ = false;      // the picture has the controls over it
  SDL_Texture* overlayTexture_ = nullptr;  // the controls, for the renderer
  Rect overlayTextureSize_;
};

}  // namespace kelvomar::host
