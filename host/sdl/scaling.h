#pragma once
// Where the page goes in the window: at the 4:3 shape of the old monitor,
// as large as fits, centred, with black bars on the other sides.

namespace kelvomar::host {

// How page pixels become screen pixels (page_scaler.h).
enum class Scaling { kSharp, kNearest };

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
