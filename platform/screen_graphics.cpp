// Points, lines and ellipses on the page, and the captured images drawn back
// with exclusive-or.

#include <cstdlib>
#include <stdexcept>

#include "platform/screen.h"

namespace kelvomar::platform {

// Adding 128 before dividing by 256 rounds. Radius 10 gives 1198 / 256 = 4 (4.18 exactly), and
// radius 1 gives 235 / 256 = 0.
int EllipseVerticalRadius(int radius) { return (radius * 107 + 128) / 256; }

int Screen::Plot(int x, int y, int colour) {
  if (Page::OnPage(x, y)) {
    page_.SetPixel(x, y, colour);
  }
  // The current point moves even when the pixel is off the page.
  point_ = {x, y};
  return 1;
}

namespace {

// Both end points included; pixels off the page are skipped.
int LinePoints(Page& page, int x1, int y1, int x2, int y2, int colour) {
  // dy is kept negative, so one error term tracks both axes. For a line from (0,0) to (3,1), error
  // starts at 2 and the line plots (0,0), (1,0), (2,1) and (3,1), returning 4.
  const int dx = std::abs(x2 - x1);
  const int dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1;
  const int sy = y1 < y2 ? 1 : -1;
  int error = dx + dy;
  int points = 0;
  for (;;) {
    if (Page::OnPage(x1, y1)) {
      page.SetPixel(x1, y1, colour);
    }
    ++points;
    if (x1 == x2 && y1 == y2) {
      return points;
    }
    const int twice = 2 * error;
    // Both tests can pass on one turn, and together they make a diagonal step.
    if (twice >= dy) {
      error += dy;
      x1 += sx;
    }
    if (twice <= dx) {
      error += dx;
      y1 += sy;
    }
  }
}

void SetIfOnPage(Page& page, int x, int y, int colour) {
  if (Page::OnPage(x, y)) {
    page.SetPixel(x, y, colour);
  }
}

}  // namespace

int Screen::Line(int x1, int y1, int x2, int y2, int colour) {
  // The current point becomes the second end point, whatever is drawn.
  point_ = {x2, y2};
  return LinePoints(page_, x1, y1, x2, y2, colour);
}

// The midpoint ellipse, four quadrants at once. Drawing the same ellipse in
// colour 0 touches exactly the same pixels, so it removes what was drawn.
int Screen::Ellipse(int cx, int cy, int radius, int colour) {
  point_ = {cx, cy};
  // std::abs makes a negative radius draw the same ellipse as a positive one.
  const long long a = std::abs(radius);
  const long long b = EllipseVerticalRadius(std::abs(radius));
  // b is 0 only for radius 0 or 1. Radius 1 draws three points in a row, and radius 0 draws one
  // point.
  if (b == 0) {
    return LinePoints(page_, cx - static_cast<int>(a), cy, cx + static_cast<int>(a), cy, colour);
  }
  int points = 0;
  const auto plot4 = [&](long long x, long long y) {
    const int ix = static_cast<int>(x);
    const int iy = static_cast<int>(y);
    SetIfOnPage(page_, cx + ix, cy + iy, colour);
    SetIfOnPage(page_, cx - ix, cy + iy, colour);
    SetIfOnPage(page_, cx + ix, cy - iy, colour);
    SetIfOnPage(page_, cx - ix, cy - iy, colour);
    // Four points are counted on every call, even where they coincide: at x 0 the mirrored pixels
    // are the same ones.
    points += 4;
  };
  const long long a2 = a * a;
  const long long b2 = b * b;
  long long x = 0;
  long long y = b;
  // Decisions scaled by 4 to stay in whole numbers.
  long long d = 4 * b2 - 4 * a2 * b + a2;
  // The first region steps x while the curve is flatter than 45 degrees. The second region then
  // steps y down to 0.
  while (b2 * x < a2 * y) {
    plot4(x, y);
    if (d < 0) {
      d += 4 * b2 * (2 * x + 3);
    } else {
      d += 4 * b2 * (2 * x + 3) + 4 * a2 * (2 - 2 * y);
      --y;
    }
    ++x;
  }
  d = b2 * (2 * x + 1) * (2 * x + 1) + 4 * a2 * (y - 1) * (y - 1) - 4 * a2 * b2;
  while (y >= 0) {
    plot4(x, y);
    if (d > 0) {
      d += 4 * a2 * (3 - 2 * y);
    } else {
      d += 4 * b2 * (2 * x + 2) + 4 * a2 * (3 - 2 * y);
      ++x;
    }
    --y;
  }
  return points;
}

int Screen::Capture(int x1, int y1, int x2, int y2, ImageBuffer& into) {
  // Checking the order and both corners means every pixel of the rectangle lies on the page.
  if (x1 > x2 || y1 > y2 || !Page::OnPage(x1, y1) || !Page::OnPage(x2, y2)) {
    throw std::logic_error("CaptureImage: rectangle not wholly on the page");
  }
  const int width = x2 - x1 + 1;
  const int height = y2 - y1 + 1;
  // The size check comes before any byte is copied, so a failed capture leaves into untouched.
  if (ImageBuffer::BytesNeeded(width, height) > into.capacity()) {
    throw std::logic_error("CaptureImage: buffer too small for the rectangle");
  }
  into.CaptureFrom(page_, x1, y1, width, height);
  return into.BytesPerRow() * height;
}

void Screen::ThrowImageOffPage() {
  throw std::logic_error("PutImageXor: image not wholly on the page");
}

}  // namespace kelvomar::platform
