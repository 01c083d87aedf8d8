#pragma once
// Where the page goes in the window, and how it gets there. The page is shown
// at the 4:3 shape of the old monitor, centred and letterboxed. Sharp scaling
// first blows every page pixel up to a whole block (nearest-neighbour), then
// takes one smooth step down to the window, so that every row is drawn the
// same height and nothing is blurred more than a fraction of a pixel.

namespace kelvomar::host {

enum class Scaling { kSharp, kNearest };

struct Rect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool operator==(const Rect&) const = default;
};

struct ScalePlan {
  Rect dest;        // the 4:3 picture inside the output, in output pixels
  int blockW = 1;   // each page pixel becomes blockW x blockH before the
  int blockH = 1;   // final step (1 x 1 for nearest: straight to dest)
  bool operator==(const ScalePlan&) const = default;
};

// outputW x outputH: the renderer's output in real pixels (high-DPI aware).
// maxTexture: the largest texture side the renderer takes.
ScalePlan PlanScaling(int outputW, int outputH, Scaling scaling, int maxTexture);

// The window size for --scale N: N x 200 rows high, 4:3.
Rect WindowSizeForScale(int scale);

}  // namespace kelvomar::host
