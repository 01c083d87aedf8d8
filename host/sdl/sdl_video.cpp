#include "host/sdl/sdl_video.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace kelvomar::host {

namespace {

using platform::Page;

// Foreground colours (0xAARRGGBB) of the period's monochrome monitors, on black.
std::uint32_t PhosphorColour(Palette palette) {
  switch (palette) {
    case Palette::kGreen: return 0xFF33FF33;
    case Palette::kAmber: return 0xFFFFB000;
    case Palette::kWhite: break;
  }
  return 0xFFFFFFFF;
}
constexpr std::uint32_t kBackground = 0xFF000000;

// SDL's dummy and offscreen drivers have no display to wait for.
bool DriverHasDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr && std::strcmp(driver, "dummy") != 0 &&
         std::strcmp(driver, "offscreen") != 0;
}

}  // namespace

std::unique_ptr<SdlVideo> SdlVideo::Open(const VideoSettings& settings, std::string& error) {
  std::unique_ptr<SdlVideo> video(new SdlVideo());
  video->settings_ = settings;
  video->foreground_ = PhosphorColour(settings.palette);
  const Rect size = WindowSizeForScale(settings.scale);
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  video->window_ = SDL_CreateWindow("Kelvomar", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    size.w, size.h, flags);
  if (video->window_ == nullptr) {
    error = std::string("cannot open the window: ") + SDL_GetError();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(video->window_, Page::kWidth / 4, Page::kHeight / 2);
  const Uint32 vsync = DriverHasDisplay() ? SDL_RENDERER_PRESENTVSYNC : 0;
  video->renderer_ = SDL_CreateRenderer(video->window_, -1, vsync);
  if (video->renderer_ == nullptr) {
    error = std::string("cannot draw in the window: ") + SDL_GetError();
    return nullptr;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(video->renderer_, &info) == 0 && info.max_texture_width > 0) {
    video->maxTexture_ = std::min(info.max_texture_width, info.max_texture_height);
  }
  video->targets_ = SDL_RenderTargetSupported(video->renderer_) == SDL_TRUE;
  video->page_ = SDL_CreateTexture(video->renderer_, SDL_PIXELFORMAT_ARGB8888,
                                   SDL_TEXTUREACCESS_STREAMING, Page::kWidth, Page::kHeight);
  if (video->page_ == nullptr) {
    error = std::string("cannot draw in the window: ") + SDL_GetError();
    return nullptr;
  }
  SDL_SetTextureScaleMode(video->page_, SDL_ScaleModeNearest);
  video->ReadRefreshRate();
  return video;
}

SdlVideo::~SdlVideo() {
  if (blocks_ != nullptr) SDL_DestroyTexture(blocks_);
  if (page_ != nullptr) SDL_DestroyTexture(page_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
}

void SdlVideo::ReadRefreshRate() {
  SDL_DisplayMode mode;
  refreshHz_ = 60;
  if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) {
    refreshHz_ = mode.refresh_rate;
  }
}

void SdlVideo::UploadPage(const Page& page) {
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(page_, nullptr, &pixels, &pitch) != 0) {
    return;
  }
  for (int y = 0; y < Page::kHeight; ++y) {
    auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + y * pitch);
    const std::uint8_t* row = page.Row(y);
    for (int b = 0; b < Page::kBytesPerRow; ++b) {
      for (int bit = 7; bit >= 0; --bit) {
        *out++ = ((row[b] >> bit) & 1) != 0 ? foreground_ : kBackground;
      }
    }
  }
  SDL_UnlockTexture(page_);
}

SDL_Texture* SdlVideo::Blocks(const ScalePlan& plan) {
  if (blocks_ == nullptr || plan.blockW != blockW_ || plan.blockH != blockH_) {
    if (blocks_ != nullptr) SDL_DestroyTexture(blocks_);
    blocks_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                Page::kWidth * plan.blockW, Page::kHeight * plan.blockH);
    blockW_ = plan.blockW;
    blockH_ = plan.blockH;
    if (blocks_ == nullptr) {
      return nullptr;
    }
    SDL_SetTextureScaleMode(blocks_, SDL_ScaleModeLinear);
  }
  if (SDL_SetRenderTarget(renderer_, blocks_) != 0) {
    return nullptr;
  }
  SDL_RenderCopy(renderer_, page_, nullptr, nullptr);
  SDL_SetRenderTarget(renderer_, nullptr);
  return blocks_;
}

void SdlVideo::Present(const Page& page) {
  int w = 0;
  int h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) {
    return;
  }
  const Scaling scaling = targets_ ? settings_.scaling : Scaling::kNearest;
  const ScalePlan plan = PlanScaling(w, h, scaling, maxTexture_);
  if (plan.dest.w == 0) {
    return;
  }
  UploadPage(page);
  SDL_Texture* source = page_;
  if (scaling == Scaling::kSharp) {
    if (SDL_Texture* blocks = Blocks(plan); blocks != nullptr) {
      source = blocks;
    }
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const SDL_Rect dest{plan.dest.x, plan.dest.y, plan.dest.w, plan.dest.h};
  SDL_RenderCopy(renderer_, source, nullptr, &dest);
  SDL_RenderPresent(renderer_);
}

void SdlVideo::ToggleFullscreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                    SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  ReadRefreshRate();
}

}  // namespace kelvomar::host
