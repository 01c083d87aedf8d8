#pragma once
// Reading text back from the graphics page: each 8 x 8 cell of a text row is
// compared with the character shapes, so a test can say what a row reads.

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/page.h"
#include "platform/screen.h"

namespace kelvomar::tests {

// True when the cell at text row `row`, column `column` (both from 1) holds
// exactly the shape of character c.
inline bool CellHolds(const platform::Page& page, int row, int column, unsigned char c) {
  const std::uint8_t* glyph = platform::GlyphFor(c);
  for (int dy = 0; dy < 8; ++dy) {
    const int y = 8 * (row - 1) + dy;
    for (int dx = 0; dx < 8; ++dx) {
      const int x = 8 * (column - 1) + dx;
      if (page.Pixel(x, y) != ((glyph[dy] >> (7 - dx)) & 1)) {
        return false;
      }
    }
  }
  return true;
}

// The 80 characters of a text row as the page shows them; '?' stands for a
// cell that is no printable character (graphics, or a broken shape).
inline std::string RowText(const platform::Page& page, int row) {
  std::string text(platform::Screen::kColumns, '?');
  for (int column = 1; column <= platform::Screen::kColumns; ++column) {
    for (int c = 32; c <= 126; ++c) {
      if (CellHolds(page, row, column, static_cast<unsigned char>(c))) {
        text[static_cast<std::size_t>(column - 1)] = static_cast<char>(c);
        break;
      }
    }
  }
  return text;
}

// An 80-column row of blanks with the given texts placed from their columns.
struct Placed {
  int column;
  std::string text;
};
inline std::string RowWith(std::initializer_list<Placed> pieces) {
  std::string row(platform::Screen::kColumns, ' ');
  for (const Placed& piece : pieces) {
    std::copy(piece.text.begin(), piece.text.end(),
              row.begin() + (piece.column - 1));
  }
  return row;
}

}  // namespace kelvomar::tests
