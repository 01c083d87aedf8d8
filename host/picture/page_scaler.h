#pragma once
// The page drawn at the picture's size, in software. Sharp: every page pixel
// becomes a block of exactly the same size, however the sizes divide; where
// a block edge falls inside a screen pixel, that pixel takes each side's
// share of it. So no row or column is drawn larger than its neighbour and an
// edge is softened by one screen pixel at most (at 800 x 600, each page row
// is exactly three screen rows). Nearest: each screen pixel takes the page
// pixel under its centre. Only the rows that changed are drawn again. No
// front end here.

#include <array>
#include <cstdint>
#include <vector>

#include "host/picture/picture.h"
#include "platform/page.h"

namespace kelvomar::host {

class PageScaler {
 public:
  // Blends are drawn in this many steps between background and foreground.
  static constexpr int kSteps = 64;
  // ramp[0] is the background, ramp[kSteps] the foreground, in the target's
  // own 32-bit pixel format.
  using Ramp = std::array<std::uint32_t, kSteps + 1>;

  struct Rows {
    int first = 0;  // the first target row drawn
    int end = 0;    // one past the last
  };

  // Runs of page rows that differ between two pages, first and last row of
  // each; close runs are merged, and so are the last ones when there are
  // more than the array holds. Returns how many there are.
  static constexpr int kMaxRuns = 8;
  using PageRuns = std::array<std::array<int, 2>, kMaxRuns>;
  static int ChangedRuns(const platform::Page& now, const platform::Page& before, PageRuns& runs);

  // The target rows to draw again: all of them when whole, else those that
  // show page rows that differ between now and before. Returns how many runs.
  using RowList = std::array<Rows, kMaxRuns>;
  int RowsToDraw(const platform::Page& now, const platform::Page& before, bool whole,
                 RowList& rows) const;

  // Prepares for a picture of w x h (allocates; call on resize only).
  void Prepare(int w, int h, Scaling scaling);
  int width() const { return static_cast<int>(columns_.size()); }
  int height() const { return static_cast<int>(rows_.size()); }

  // The target rows that show page rows firstPageRow..lastPageRow.
  Rows RowsFor(int firstPageRow, int lastPageRow) const;

  // Draws target rows rows.first..rows.end - 1. pixels points at the first of
  // them, at the picture's left edge; pitch is in pixels.
  void Draw(const platform::Page& page, Rows rows, const Ramp& ramp, std::uint32_t* pixels,
            int pitch);

 private:
  // One target pixel along one axis: a blend of page pixels p0 and p1 with
  // weight w (0..kSteps) on p1.
  struct Tap {
    std::uint16_t p0 = 0;
    std::uint16_t p1 = 0;
    std::uint8_t w = 0;
    bool operator==(const Tap&) const = default;
  };
  static std::vector<Tap> Axis(int target, int page, Scaling scaling);
  void Line(const platform::Page& page, int row, std::uint8_t* levels) const;

  std::vector<Tap> columns_;
  std::vector<Tap> rows_;
  std::vector<std::uint8_t> line0_;  // foreground shares along one page row
  std::vector<std::uint8_t> line1_;
};

}  // namespace kelvomar::host
