#include "host/sdl/scaling.h"

#include <algorithm>

#include "platform/page.h"

namespace kelvomar::host {

namespace {

using platform::Page;

// The old monitor's shape.
constexpr int kAspectW = 4;
constexpr int kAspectH = 3;

int CeilDiv(int a, int b) { return (a + b - 1) / b; }

}  // namespace

ScalePlan PlanScaling(int outputW, int outputH, Scaling scaling, int maxTexture) {
  ScalePlan plan;
  if (outputW <= 0 || outputH <= 0) {
    return plan;  // minimised: nothing to draw
  }
  // The largest 4:3 rectangle that fits, rounded to whole pixels.
  if (outputW * kAspectH >= outputH * kAspectW) {
    plan.dest.h = outputH;
    plan.dest.w = std::max(1, (outputH * kAspectW + kAspectH / 2) / kAspectH);
  } else {
    plan.dest.w = outputW;
    plan.dest.h = std::max(1, (outputW * kAspectH + kAspectW / 2) / kAspectW);
  }
  plan.dest.x = (outputW - plan.dest.w) / 2;
  plan.dest.y = (outputH - plan.dest.h) / 2;
  if (scaling == Scaling::kSharp) {
    // The smallest whole blocks that cover the picture, so the last step
    // only ever shrinks; kept within what the renderer can hold.
    plan.blockW = std::clamp(CeilDiv(plan.dest.w, Page::kWidth), 1,
                             std::max(1, maxTexture / Page::kWidth));
    plan.blockH = std::clamp(CeilDiv(plan.dest.h, Page::kHeight), 1,
                             std::max(1, maxTexture / Page::kHeight));
  }
  return plan;
}

Rect WindowSizeForScale(int scale) {
  const int h = scale * Page::kHeight;
  return {0, 0, (h * kAspectW + kAspectH / 2) / kAspectH, h};
}

}  // namespace kelvomar::host
