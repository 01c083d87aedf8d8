/*
 * Computes where the largest centred 4:3 picture sits in an output, and the window size for an
 * integer scale.
 */
#include "host/sdl/scaling.h"

#include <algorithm>

#include "platform/page.h"

namespace kelvomar::host {

namespace {

// The old monitor's shape.
constexpr int kAspectW = 4;
constexpr int kAspectH = 3;

}  // namespace

Rect PictureRect(int outputW, int outputH) {
  Rect picture;
  if (outputW <= 0 || outputH <= 0) {
    return picture;
  }
  // The largest 4:3 rectangle that fits, rounded to whole pixels.
  if (outputW * kAspectH >= outputH * kAspectW) {
    picture.h = outputH;
    // For a 1920×1080 output, 5760 ≥ 4320, so h = 1080 and w = (4320 + 1) / 3 = 1440, giving x =
    // 240 and y = 0. Adding half the divisor rounds to the nearest pixel.
    picture.w = std::max(1, (outputH * kAspectW + kAspectH / 2) / kAspectH);
  } else {
    picture.w = outputW;
    picture.h = std::max(1, (outputW * kAspectH + kAspectW / 2) / kAspectW);
  }
  picture.x = (outputW - picture.w) / 2;
  picture.y = (outputH - picture.h) / 2;
  return picture;
}

Rect WindowSizeForScale(int scale) {
  const int h = scale * platform::Page::kHeight;
  return {0, 0, (h * kAspectW + kAspectH / 2) / kAspectH, h};
}

}  // namespace kelvomar::host
