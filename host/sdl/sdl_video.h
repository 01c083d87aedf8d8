#pragma once
// The window: the page at 4:3, letterboxed, sharply scaled, in the phosphor
// colour of the player's choice.

#include <cstdint>
#include <memory>
#include <string>

#include "host/sdl/host_parts.h"
#include "host/sdl/scaling.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace kelvomar::host {

enum class Palette { kWhite, kGreen, kAmber };

struct VideoSettings {
  int scale = 3;  // window height = scale x 200 rows
  bool fullscreen = false;
  Scaling scaling = Scaling::kSharp;
  Palette palette = Palette::kWhite;
};

class SdlVideo final : public Display {
 public:
  // Opens the window (SDL's video must be initialised). On failure returns
  // nullptr with one line in error.
  static std::unique_ptr<SdlVideo> Open(const VideoSettings& settings, std::string& error);
  ~SdlVideo() override;
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;

  void Present(const platform::Page& page) override;
  void ToggleFullscreen() override;
  double RefreshHz() const override { return refreshHz_; }

 private:
  SdlVideo() = default;
  void UploadPage(const platform::Page& page);
  SDL_Texture* Blocks(const ScalePlan& plan);  // the page blown up to whole blocks
  void ReadRefreshRate();

  VideoSettings settings_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* page_ = nullptr;    // 640 x 200, one texel per page pixel
  SDL_Texture* blocks_ = nullptr;  // render target, blockW x blockH per pixel
  int blockW_ = 0;
  int blockH_ = 0;
  int maxTexture_ = 4096;
  bool targets_ = false;           // the renderer can draw into textures
  std::uint32_t foreground_ = 0;
  double refreshHz_ = 60;
};

}  // namespace kelvomar::host
