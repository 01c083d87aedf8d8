/*
 * Opens the game's window and draws the page into it, either straight into the window's own 32-bit
 * pixels or, when the window has none, into a streaming texture shown by an SDL renderer. Open
 * picks the path once, and Present sends every frame down it. Replan works out the picture's
 * place, the scaler and the colour ramp again whenever the output's size or pixel format changes.
 * drawn_ keeps the last page presented, so only rows that differ from it are scaled again unless
 * the whole picture must be. Full screen is left to the window manager where it supports it and is
 * done by hand elsewhere.
 */
#include "host/sdl/sdl_video.h"

#include <SDL.h>

#include <array>
#include <cstring>

#include "host/sdl/window_manager.h"

namespace kelvomar::host {

using platform::Page;

bool DriverDrawsOnScreen() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr && std::strcmp(driver, "dummy") != 0 &&
         std::strcmp(driver, "offscreen") != 0;
}

std::unique_ptr<SdlVideo> SdlVideo::Open(const VideoSettings& settings, std::string& error) {
  std::unique_ptr<SdlVideo> video(new SdlVideo());
  video->settings_ = settings;
  // An exact size wins only when both sides are positive: width 800 with height 0 still takes the
  // size from scale.
  Rect size = WindowSizeForScale(settings.scale);
  if (settings.width > 0 && settings.height > 0) {
    size = {0, 0, settings.width, settings.height};
  }
  video->windowed_ = size;
  // The window starts at the centre of the screen; the position is remembered only when full
  // screen is entered.
  const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  video->window_ = SDL_CreateWindow("Kelvomar", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    size.w, size.h, flags);
  if (video->window_ == nullptr) {
    error = std::string("cannot open the window: ") + SDL_GetError();
    return nullptr;
  }
  // The window can shrink to a quarter of the page's width and half its height. At smaller sizes
  // Place may return an empty box, and then the controls are not drawn.
  SDL_SetWindowMinimumSize(video->window_, Page::kWidth / 4, Page::kHeight / 2);
  video->ShowIcon(settings.icon);
  // The window's own pixels, not a texture behind SDL's back: on X11 that
  // would load the whole OpenGL driver for a 640 x 200 page.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // The hint above must be set before the window surface is asked for here, since that is where
  // SDL reads it.
  SDL_Surface* surface = SDL_GetWindowSurface(video->window_);
  // The drawing code writes whole 32-bit pixels, so a surface of any other depth, or none at all,
  // sends every frame through the renderer.
  if (surface == nullptr || surface->format->BytesPerPixel != 4) {
    if (!video->OpenRenderer(error)) {
      return nullptr;
    }
  }
  if (settings.fullscreen) {
    video->ToggleFullscreen();  // as Alt+Enter does, window manager or not
  }
  // Read last, so the rate comes from the display the window ended up on, after any switch to full
  // screen.
  video->ReadRefreshRate();
  return video;
}

// The same picture as the desktop's icon, for the title bar and the task
// switcher. A window without it still plays, so a failure here is silent.
void SdlVideo::ShowIcon(const RgbaPicture& icon) {
  if (icon.rgba.empty()) {
    return;
  }
  // The surface only borrows the icon's bytes; the const_cast fits SDL's parameter type, and the
  // surface is freed before the icon could go away.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint8_t*>(icon.rgba.data()), icon.width, icon.height, 32, icon.width * 4,
      SDL_PIXELFORMAT_RGBA32);
  if (surface != nullptr) {
    SDL_SetWindowIcon(window_, surface);  // SDL keeps its own copy
    SDL_FreeSurface(surface);
  }
}

bool SdlVideo::OpenRenderer(std::string& error) {
  // Only a real screen has a refresh to wait for.
  const Uint32 vsync = DriverDrawsOnScreen() ? SDL_RENDERER_PRESENTVSYNC : 0;
  // An index of -1 lets SDL choose the first driver that supports the flags.
  renderer_ = SDL_CreateRenderer(window_, -1, vsync);
  if (renderer_ == nullptr) {
    error = std::string("cannot draw in the window: ") + SDL_GetError();
    return false;
  }
  return true;
}

SdlVideo::~SdlVideo() {
  // Textures belong to the renderer and the renderer to the window, so they are destroyed in that
  // order.
  if (overlayTexture_ != nullptr) SDL_DestroyTexture(overlayTexture_);
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
}

void SdlVideo::ReadRefreshRate() {
  SDL_DisplayMode mode;
  // When the display does not report a rate, the value stays at 60.
  refreshHz_ = 60;
  if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) {
    refreshHz_ = mode.refresh_rate;
  }
}

bool SdlVideo::Replan(int w, int h, const SDL_PixelFormat* format) {
  // Same size and format means the plan, the scaler and the ramp are all still valid, and the
  // false result lets the caller skip a full redraw.
  if (w == outputW_ && h == outputH_ && format->format == formatCode_) {
    return false;
  }
  outputW_ = w;
  outputH_ = h;
  formatCode_ = format->format;
  picture_ = PictureRect(w, h);
  scaler_.Prepare(picture_.w, picture_.h, settings_.scaling);
  const Rgb fg = PhosphorColour(settings_.palette);
  // The ramp has kSteps + 1 entries, from level 0 (the background, also used for the letterbox) to
  // kSteps (the full phosphor colour), each one mapped to the output's pixel format.
  for (int level = 0; level <= PageScaler::kSteps; ++level) {
    const Rgb c = Blend(fg, level, PageScaler::kSteps);
    ramp_[static_cast<std::size_t>(level)] = SDL_MapRGB(format, c.r, c.g, c.b);
  }
  return true;
}

void SdlVideo::ShowWatch(const WatchStatus& status) {
  overlay_.Show(status);
}

Rect SdlVideo::DrawOverlay(std::uint32_t* pixels, int pitch) {
  const Rect box = WatchOverlay::Place(picture_);
  // A box of width 0 means the controls do not fit, so nothing is drawn and the empty box goes
  // back to the caller.
  if (box.w != 0) {
    // The pitch counts pixels, not bytes, so the box's top left corner is box.y rows of pitch
    // pixels plus box.x into the buffer.
    overlay_.Draw(box, pixels + static_cast<std::ptrdiff_t>(box.y) * pitch + box.x, pitch,
                  ramp_[0], ramp_[PageScaler::kSteps / 2], ramp_[PageScaler::kSteps]);
  }
  return box;
}

void SdlVideo::Present(const Page& page, bool whole) {
  // Controls taken away leave the picture to draw again under them.
  whole = whole || (overlayDrawn_ && !overlay_.visible());
  overlayDrawn_ = overlay_.visible();
  if (renderer_ != nullptr) {
    PresentToRenderer(page, whole);
  } else {
    PresentToSurface(page, whole);
  }
  // Recorded after drawing, so the next RowsToDraw compares against what the screen shows now.
  drawn_ = page;
}

void SdlVideo::PresentToSurface(const Page& page, bool whole) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);  // a new one after a resize
  if (surface == nullptr) {
    return;
  }
  whole = Replan(surface->w, surface->h, surface->format) || whole;
  PageScaler::RowList rows;
  // A picture of width 0 does not fit the output, so no rows are drawn.
  const int count = picture_.w == 0 ? 0 : scaler_.RowsToDraw(page, drawn_, whole, rows);
  // Nothing changed and no controls means there is nothing to send, and the surface is not locked.
  if ((count == 0 && !overlay_.visible()) ||
      (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)) {
    return;
  }
  if (whole) {
    SDL_FillRect(surface, nullptr, ramp_[0]);  // the letterbox bars
  }
  // For example, a 5120-byte pitch gives 1280 pixels per row.
  const int pitch = surface->pitch / 4;
  // One rectangle for each run of rows, plus one for the controls' box.
  std::array<SDL_Rect, PageScaler::kMaxRuns + 1> changed;
  for (int i = 0; i < count; ++i) {
    const PageScaler::Rows& r = rows[static_cast<std::size_t>(i)];
    const int top = picture_.y + r.first;
    scaler_.Draw(page, r, ramp_,
                 static_cast<std::uint32_t*>(surface->pixels) +
                     static_cast<std::ptrdiff_t>(top) * pitch + picture_.x,
                 pitch);
    changed[static_cast<std::size_t>(i)] = {picture_.x, top, picture_.w, r.end - r.first};
  }
  int rects = count;
  if (overlay_.visible()) {
    const Rect box = DrawOverlay(static_cast<std::uint32_t*>(surface->pixels), pitch);
    changed[static_cast<std::size_t>(rects++)] = {box.x, box.y, box.w, box.h};
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  // A full redraw also has to send the letterbox bars, so the whole surface goes out; otherwise
  // only the changed rectangles do.
  if (whole) {
    SDL_UpdateWindowSurface(window_);
  } else {
    SDL_UpdateWindowSurfaceRects(window_, changed.data(), rects);
  }
}

void SdlVideo::PresentToRenderer(const Page& page, bool whole) {
  int w = 0;
  int h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) {
    return;
  }
  // The texture is only as big as the picture, so it is made again whenever the output size
  // changes.
  if (w != outputW_ || h != outputH_ || texture_ == nullptr) {
    SDL_PixelFormat* format = SDL_AllocFormat(SDL_PIXELFORMAT_ARGB8888);
    if (format == nullptr) {
      return;
    }
    // Forces Replan to plan again even when the size and format match, as they can when the
    // texture is missing.
    outputW_ = -1;  // plan afresh
    Replan(w, h, format);
    SDL_FreeFormat(format);
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = picture_.w == 0 ? nullptr
                                 : SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                                     SDL_TEXTUREACCESS_STREAMING, picture_.w,
                                                     picture_.h);
    whole = true;
  }
  if (texture_ == nullptr) {
    return;
  }
  PageScaler::RowList rows;
  // Only changed rows are written into the texture. The renderer still clears and copies the whole
  // frame below, because each present shows a complete frame.
  const int count = scaler_.RowsToDraw(page, drawn_, whole, rows);
  for (int i = 0; i < count; ++i) {
    const PageScaler::Rows& r = rows[static_cast<std::size_t>(i)];
    const SDL_Rect changed{0, r.first, picture_.w, r.end - r.first};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, &changed, &pixels, &pitch) == 0) {
      scaler_.Draw(page, r, ramp_, static_cast<std::uint32_t*>(pixels), pitch / 4);
      SDL_UnlockTexture(texture_);
    }
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const SDL_Rect dest{picture_.x, picture_.y, picture_.w, picture_.h};
  SDL_RenderCopy(renderer_, texture_, nullptr, &dest);
  if (overlay_.visible()) {
    RenderOverlay();
  }
  SDL_RenderPresent(renderer_);
}

void SdlVideo::RenderOverlay() {
  const Rect box = WatchOverlay::Place(picture_);
  if (box.w == 0) {
    return;
  }
  // The controls get a texture of their own, made again only when the box changes size.
  if (overlayTexture_ == nullptr || box.w != overlayTextureSize_.w ||
      box.h != overlayTextureSize_.h) {
    if (overlayTexture_ != nullptr) SDL_DestroyTexture(overlayTexture_);
    overlayTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_STREAMING, box.w, box.h);
    overlayTextureSize_ = box;
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (overlayTexture_ == nullptr || SDL_LockTexture(overlayTexture_, nullptr, &pixels, &pitch) != 0) {
    return;
  }
  // The whole box is redrawn on every frame, since the locked pixels may not keep their earlier
  // contents.
  overlay_.Draw(box, static_cast<std::uint32_t*>(pixels), pitch / 4, ramp_[0],
                ramp_[PageScaler::kSteps / 2], ramp_[PageScaler::kSteps]);
  SDL_UnlockTexture(overlayTexture_);
  const SDL_Rect dest{box.x, box.y, box.w, box.h};
  SDL_RenderCopy(renderer_, overlayTexture_, nullptr, &dest);
}

bool SdlVideo::Fullscreen() const {
  // SDL_WINDOW_FULLSCREEN_DESKTOP includes the bits of SDL_WINDOW_FULLSCREEN, so all of its bits
  // must be present for the test to pass.
  return ownFullscreen_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                               SDL_WINDOW_FULLSCREEN_DESKTOP;
}

Rect SdlVideo::WindowedSize() const {
  Rect size = windowed_;
  if (!Fullscreen()) {
    // Only the width and height are read, so windowed_'s position stays as it was.
    SDL_GetWindowSize(window_, &size.w, &size.h);
  }
  return size;
}

// Full screen through the window manager where it does that. Elsewhere (X11
// with no window manager, or one that ignores the request) asking would
// change nothing on the screen while SDL took the window to cover it, and the
// picture would be planned for a size it does not have: there the window
// covers the display itself, without borders, and comes back to its place.
void SdlVideo::ToggleFullscreen() {
  // Covering the screen by hand is undone by hand: borders back on, then the remembered size and
  // place.
  if (ownFullscreen_) {
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    ownFullscreen_ = false;
  } else if (Fullscreen()) {
    // The window manager restores the window's earlier place and size itself.
    SDL_SetWindowFullscreen(window_, 0);
  } else {
    // WindowedSize is read here, while the window is not yet full screen, so it gives the window's
    // current size.
    windowed_ = WindowedSize();
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_Rect display;
    if (WindowManagerDoesFullscreen(window_)) {
      SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &display) == 0) {
      SDL_SetWindowBordered(window_, SDL_FALSE);
      SDL_SetWindowPosition(window_, display.x, display.y);
      SDL_SetWindowSize(window_, display.w, display.h);
      SDL_RaiseWindow(window_);
      ownFullscreen_ = true;
    }
  }
  ReadRefreshRate();
}

}  // namespace kelvomar::host
