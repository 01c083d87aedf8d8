/*
 * Gives each palette its foreground colour, scales colours for blend levels, and fits the largest
 * centred 4:3 picture into an output.
 */
#include "host/picture/picture.h"

#include <algorithm>

#include "platform/page.h"

namespace kelvomar::host {

namespace {

// The old monitor's shape.
constexpr int kAspectW = 4;
constexpr int kAspectH = 3;

}  // namespace

Rgb PhosphorColour(Palette palette) {
  switch (palette) {
    case Palette::kGreen: return {0x33, 0xFF, 0x33};
    case Palette::kAmber: return {0xFF, 0xB0, 0x00};
    case Palette::kWhite: break;
  }
  return {0xFF, 0xFF, 0xFF};
}

Rgb Blend(Rgb foreground, int level, int steps) {
  const auto mix = [level, steps](std::uint8_t to) {
    // Truncated: 0xFF at level 32 of 64 gives 127.
    return static_cast<std::uint8_t>(to * level / steps);
  };
  return {mix(foreground.r), mix(foreground.g), mix(foreground.b)};
}

Rect PictureRect(int outputW, int outputH) {
  Rect picture;
  if (outputW <= 0 || outputH <= 0) {
    return picture;
  }
  // The largest 4:3 rectangle that fits, rounded to whole pixels.
  if (outputW * kAspectH >= outputH * kAspectW) {
    picture.h = outputH;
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
  // Scale 3 gives 800 x 600.
  return {0, 0, (h * kAspectW + kAspectH / 2) / kAspectH, h};
}

}  // namespace kelvomar::host
