/*
 * Maps each target pixel, along each axis, to one or two page pixels and a weight, then draws page
 * rows through those taps into a 32-bit buffer via a colour ramp. Prepare must come first, since
 * RowsFor, RowsToDraw and Draw index the tap tables and line buffers it sizes. For a partial
 * redraw, ChangedRuns finds runs of differing page rows, RowsFor turns each into target rows, and
 * Draw fills them. Line gives per-column foreground shares for one page row, and Draw blends two
 * such lines vertically.
 */
#include "host/picture/page_scaler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kelvomar::host {

using platform::Page;

std::vector<PageScaler::Tap> PageScaler::Axis(int target, int page, Scaling scaling) {
  std::vector<Tap> taps(static_cast<std::size_t>(std::max(target, 0)));
  for (int i = 0; i < target; ++i) {
    Tap& tap = taps[static_cast<std::size_t>(i)];
    if (scaling == Scaling::kNearest) {
      // The page pixel under the target pixel's centre, in integers: target 3 over page 2 gives
      // pixel 1 for i = 1.
      const auto p = static_cast<std::uint16_t>((2 * i + 1) * page / (2 * target));
      tap = {p, p, 0};
      continue;
    }
    // Target pixel i covers the page from a to b (in page pixels); when that
    // span crosses into the next page pixel, the next one gets its share.
    const double a = static_cast<double>(i) * page / target;
    const double b = static_cast<double>(i + 1) * page / target;
    const int p0 = std::min(static_cast<int>(a), page - 1);
    const int p1 = std::min(p0 + 1, page - 1);
    // w is the share of the span lying beyond p1: target 300 over page 200, i = 1 spans
    // 0.667..1.333, so w = round(0.333 / 0.667 x 64) = 32, giving {0, 1, 32}.
    const long w = p1 == p0 || b <= p1 ? 0 : std::lround((b - p1) / (b - a) * kSteps);
    // A weight of 0 or kSteps collapses to one pixel, so Draw can skip the second line.
    tap = w == 0 ? Tap{static_cast<std::uint16_t>(p0), static_cast<std::uint16_t>(p0), 0}
          : w == kSteps
              ? Tap{static_cast<std::uint16_t>(p1), static_cast<std::uint16_t>(p1), 0}
              : Tap{static_cast<std::uint16_t>(p0), static_cast<std::uint16_t>(p1),
                    static_cast<std::uint8_t>(w)};
  }
  return taps;
}

void PageScaler::Prepare(int w, int h, Scaling scaling) {
  columns_ = Axis(w, Page::kWidth, scaling);
  rows_ = Axis(h, Page::kHeight, scaling);
  line0_.assign(columns_.size(), 0);
  line1_.assign(columns_.size(), 0);
}

PageScaler::Rows PageScaler::RowsFor(int firstPageRow, int lastPageRow) const {
  // first starts at height() so min finds the lowest matching row; with no match the result is {0,
  // 0}.
  Rows rows{height(), 0};
  for (int y = 0; y < height(); ++y) {
    const Tap& tap = rows_[static_cast<std::size_t>(y)];
    if (tap.p1 >= firstPageRow && tap.p0 <= lastPageRow) {
      rows.first = std::min(rows.first, y);
      rows.end = y + 1;
    }
  }
  if (rows.end == 0) rows.first = 0;
  return rows;
}

int PageScaler::ChangedRuns(const Page& now, const Page& before, PageRuns& runs) {
  // Unchanged rows between two runs cost less to draw than a separate run.
  constexpr int kMergeGap = 4;
  int count = 0;
  for (int y = 0; y < Page::kHeight; ++y) {
    if (std::memcmp(now.Row(y), before.Row(y), Page::kBytesPerRow) == 0) {
      continue;
    }
    auto& last = runs[static_cast<std::size_t>(count == 0 ? 0 : count - 1)];
    // Rows 10 and 13 differing make one run {10, 13}, as the gap is 3; once kMaxRuns runs exist,
    // each later changed row stretches the last one.
    if (count > 0 && (y - last[1] <= kMergeGap || count == kMaxRuns)) {
      last[1] = y;
    } else {
      runs[static_cast<std::size_t>(count++)] = {y, y};
    }
  }
  return count;
}

int PageScaler::RowsToDraw(const Page& now, const Page& before, bool whole, RowList& rows) const {
  if (whole) {
    rows[0] = {0, height()};
    return 1;
  }
  PageRuns runs;
  const int count = ChangedRuns(now, before, runs);
  for (int i = 0; i < count; ++i) {
    const auto& run = runs[static_cast<std::size_t>(i)];
    rows[static_cast<std::size_t>(i)] = RowsFor(run[0], run[1]);
  }
  return count;
}

// The foreground share (0..kSteps) of every target column along one page row.
void PageScaler::Line(const Page& page, int row, std::uint8_t* levels) const {
  const std::uint8_t* bits = page.Row(row);
  // The leftmost pixel sits in a byte's highest bit.
  const auto bit = [bits](int x) { return (bits[x >> 3] >> (7 - (x & 7))) & 1; };
  for (std::size_t x = 0; x < columns_.size(); ++x) {
    const Tap& tap = columns_[x];
    // Bits 1 and 0 with w = 32 give level 32 of 64.
    levels[x] = static_cast<std::uint8_t>(bit(tap.p0) * (kSteps - tap.w) + bit(tap.p1) * tap.w);
  }
}

void PageScaler::Draw(const Page& page, Rows rows, const Ramp& ramp, std::uint32_t* pixels,
                      int pitch) {
  const auto rowBytes = static_cast<std::size_t>(width()) * sizeof(std::uint32_t);
  for (int y = rows.first; y < rows.end; ++y) {
    const Tap& tap = rows_[static_cast<std::size_t>(y)];
    std::uint32_t* out = pixels + static_cast<std::ptrdiff_t>(y - rows.first) * pitch;
    // Rows made of the same page rows in the same blend are drawn once.
    if (y > rows.first && rows_[static_cast<std::size_t>(y - 1)] == tap) {
      std::memcpy(out, out - pitch, rowBytes);
      continue;
    }
    Line(page, tap.p0, line0_.data());
    if (tap.w == 0) {
      for (int x = 0; x < width(); ++x) {
        out[x] = ramp[line0_[static_cast<std::size_t>(x)]];
      }
      continue;
    }
    Line(page, tap.p1, line1_.data());
    for (int x = 0; x < width(); ++x) {
      const int a = line0_[static_cast<std::size_t>(x)];
      const int b = line1_[static_cast<std::size_t>(x)];
      // The vertical blend rounds to nearest: a = 64, b = 0, w = 16 gives (3072 + 32) / 64 = 48.
      out[x] = ramp[static_cast<std::size_t>((a * (kSteps - tap.w) + b * tap.w + kSteps / 2) / kSteps)];
    }
  }
}

}  // namespace kelvomar::host
