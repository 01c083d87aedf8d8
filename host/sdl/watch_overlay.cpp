#include "host/sdl/watch_overlay.h"

#include <cstdio>
#include <algorithm>

#include "host/paced/watching.h"
#include "platform/screen.h"

namespace kelvomar::host {

namespace {

constexpr int kGlyph = 8;       // the font's cells, in page pixels
constexpr int kLineGap = 2;     // between lines, in font pixels
constexpr int kPadding = 4;     // inside the frame, in font pixels
// The box's height in font pixels: its lines, the gaps between them, padding.
constexpr int kBoxUnitsHigh = WatchOverlay::kLines * (kGlyph + kLineGap) - kLineGap + 2 * kPadding;
// One font pixel is this many screen pixels for every so many of the
// picture's height, so that the box keeps its share of the picture.
constexpr int kPictureRowsPerScale = 700;

constexpr std::string_view kKeyLines[] = {
    "Space pause  Left Right 5 s  PgUp PgDn 1 min",
    "Home End  1 2 4 8 speed  T take over",
};

}  // namespace

void WatchOverlay::Show(const WatchStatus& status) {
  visible_ = status.watching;
  if (!visible_) {
    return;
  }
  char position[kPlayTimeMax];
  char length[kPlayTimeMax];
  FormatPlayTime(status.positionUs, position);
  FormatPlayTime(status.lengthUs, length);
  std::snprintf(status_.data(), status_.size(), "%s / %s  %dx  %s", position, length,
                status.speed, status.paused ? "paused" : "playing");
}

Rect WatchOverlay::Place(const Rect& picture) {
  const int scale = 1 + picture.h / kPictureRowsPerScale;
  const int w = (kColumns * kGlyph + 2 * kPadding) * scale;
  const int h = kBoxUnitsHigh * scale;
  // The page's last text row stays in view: a game keeps its status there
  // (the score, the submarines sunk), which the watcher wants to see.
  const int lastRow = (picture.h + platform::Screen::kRows - 1) / platform::Screen::kRows;
  if (w > picture.w || h + lastRow > picture.h) {
    return {};
  }
  return {picture.x, picture.y + picture.h - lastRow - h, w, h};
}

void WatchOverlay::Draw(const Rect& box, std::uint32_t* pixels, int pitch,
                        std::uint32_t background, std::uint32_t frame,
                        std::uint32_t ink) const {
  const int scale = box.h / kBoxUnitsHigh;
  for (int y = 0; y < box.h; ++y) {
    std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
    const bool edge = y == 0 || y == box.h - 1;
    for (int x = 0; x < box.w; ++x) {
      row[x] = edge || x == 0 || x == box.w - 1 ? frame : background;
    }
  }
  if (scale == 0) {
    return;
  }
  for (int line = 0; line < kLines; ++line) {
    const int top = (kPadding + line * (kGlyph + kLineGap)) * scale;
    const std::string_view text =
        line == 0 ? std::string_view(status_.data()) : kKeyLines[line - 1];
    const std::size_t count = std::min<std::size_t>(text.size(), kColumns);
    for (std::size_t c = 0; c < count; ++c) {
      const auto ch = static_cast<unsigned char>(text[c]);
      const std::uint8_t* glyph = platform::GlyphFor(ch);
      const int left = (kPadding + static_cast<int>(c) * kGlyph) * scale;
      for (int gy = 0; gy < kGlyph * scale; ++gy) {
        std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(top + gy) * pitch + left;
        const std::uint8_t bits = glyph[gy / scale];
        for (int gx = 0; gx < kGlyph * scale; ++gx) {
          if ((bits >> (7 - gx / scale)) & 1) row[gx] = ink;
        }
      }
    }
  }
}

}  // namespace kelvomar::host
