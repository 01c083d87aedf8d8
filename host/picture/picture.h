#pragma once
// How the page looks on a real screen: at the 4:3 shape of the old monitor,
// as large as fits, centred, with black bars on the other sides, in the
// phosphor colour of the player's choice. Every front end and the command
// line share these names.

#include <cstdint>

namespace kelvomar::host {

// How page pixels become screen pixels (page_scaler.h).
enum class Scaling : std::uint8_t { kSharp, kNearest };

// The foreground colour of the period's monochrome monitors.
enum class Palette : std::uint8_t { kWhite, kGreen, kAmber };

struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
};

// The foreground colour of a palette; the background is black.
Rgb PhosphorColour(Palette palette);

// The colour level steps of the way from black to the foreground.
Rgb Blend(Rgb foreground, int level, int steps);

struct Rect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool operator==(const Rect&) const = default;
};

// The picture inside an output of outputW x outputH real pixels (high-DPI
// aware); empty when the output is (minimised).
Rect PictureRect(int outputW, int outputH);

// The window size for --scale N: N x 200 rows high, 4:3.
Rect WindowSizeForScale(int scale);

}  // namespace kelvomar::host
