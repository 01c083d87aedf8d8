#pragma once
// The old adapter's graphics page with the 25 x 80 text grid written into it,
// the turtle's current point and drawing colour. Pure state and drawing: no
// clock, no trace. The operations return how much work they did (pixels
// computed, characters written) so that the caller can charge the clock.

#include <cstdint>
#include <string_view>

#include "platform/image.h"
#include "platform/page.h"

namespace kelvomar::platform {

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

struct TextCursor {
  int row = 1;     // 1..25
  int column = 1;  // 1..80; 81 only between a write in column 80 and the next one
  bool operator==(const TextCursor&) const = default;
};

class Screen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;
  static constexpr Point kCentre{320, 100};

  const Page& page() const { return page_; }
  Page& page() { return page_; }
  TextCursor cursor() const { return cursor_; }
  Point currentPoint() const { return point_; }
  int turtleColour() const { return turtleColour_; }

  // Every pixel to background, the current point to the centre.
  void Clear();

  // Text. Rows 1..25, columns 1..80; a position outside the grid is a
  // programming error (std::logic_error).
  void Locate(int row, int column);
  // Writes the characters at the cursor, one column each, opaque. Writing
  // past column 80 first moves on as a newline does. Returns characters written.
  int Print(std::string_view text);
  // Column 1 of the next row. On rows 24 and 25 the band of rows 1..24
  // scrolls up one text row instead and the cursor goes to row 24; row 25
  // itself never scrolls. Returns true when it scrolled.
  bool Newline();
  // Draws one character into its cell without moving the cursor.
  void DrawCharacter(int row, int column, unsigned char c);
  // Blanks a whole text row.
  void BlankRow(int row);

  // Graphics. Pixels off the page are skipped. Each returns the number of
  // points computed, drawn or not.
  int Plot(int x, int y, int colour);
  int Line(int x1, int y1, int x2, int y2, int colour);
  int Ellipse(int cx, int cy, int radius, int colour);
  // Runs a turtle command string; throws std::logic_error on a malformed one.
  int Turtle(std::string_view commands);

  // Images. A rectangle or an image that does not lie wholly on the page, a
  // reversed rectangle and a buffer too small are programming errors
  // (std::logic_error). Return the bytes moved.
  int Capture(int x1, int y1, int x2, int y2, ImageBuffer& into);
  int PutXor(int x, int y, const ImageBuffer& image) {
    const int width = image.width();
    const int height = image.height();
    if (width == 0 || x < 0 || y < 0 || x + width > Page::kWidth || y + height > Page::kHeight) {
      ThrowImageOffPage();
    }
    image.XorOnto(page_, x, y);
    return image.BytesPerRow() * height;
  }

 private:
  [[noreturn]] static void ThrowImageOffPage();

  Page page_;
  TextCursor cursor_;
  Point point_ = kCentre;
  int turtleColour_ = 1;
};

// Vertical radius of the ellipse drawn for horizontal radius r: r x 107 / 256,
// rounded, the shape that looks round on the old monitor.
int EllipseVerticalRadius(int radius);

// Formatting of numbers as the old BASIC printed them.
// A blank (or "-"), the digits, a blank: 12 gives " 12 ".
int FormatNumber(int value, char* out);
// "#####," : six characters, right-aligned, thousands separated by commas.
// A value that needs more than six gets the old overflow mark: "%" and the
// whole number ("%100,000"). A format wider than kUsingLimit, or of another
// shape, is a programming error (std::logic_error). Returns the length
// written, at most kUsingLimit.
int FormatUsing(std::string_view format, int value, char* out);
// The widest text FormatUsing writes: "%" and the widest number of all,
// "-2,147,483,648", which is also the widest field it accepts.
inline constexpr int kUsingLimit = 15;

// Colours of the page: background 0 and foreground 1. Any other colour given
// to a drawing operation is a programming error.
constexpr bool IsPageColour(int colour) { return colour == 0 || colour == 1; }

// The 8 x 8 shape of a printable ASCII character (32..126), top row first,
// leftmost pixel in the highest bit. Other codes give a blank cell.
const std::uint8_t* GlyphFor(unsigned char c);

}  // namespace kelvomar::platform
