// The text grid written into the graphics page: cursor, opaque characters,
// wrapping and the scrolling of rows 1..24.

#include <cstring>
#include <stdexcept>

#include "platform/screen.h"

namespace kelvomar::platform {

namespace {
constexpr int kCell = 8;
}

void Screen::Clear() {
  page_.Clear();
  point_ = kCentre;
}

void Screen::Locate(int row, int column) {
  if (row < 1 || row > kRows || column < 1 || column > kColumns) {
    throw std::logic_error("Locate outside the 25 x 80 text grid");
  }
  cursor_ = {row, column};
}

void Screen::DrawCharacter(int row, int column, unsigned char c) {
  const std::uint8_t* glyph = GlyphFor(c);
  const int top = (row - 1) * kCell;
  const int byte = column - 1;  // one cell is exactly one byte of a page row
  for (int line = 0; line < kCell; ++line) {
    page_.Row(top + line)[byte] = glyph[line];
  }
}

void Screen::BlankRow(int row) {
  const int top = (row - 1) * kCell;
  for (int line = 0; line < kCell; ++line) {
    std::memset(page_.Row(top + line), 0, Page::kBytesPerRow);
  }
}

bool Screen::Newline() {
  if (cursor_.row < kRows - 1) {
    cursor_ = {cursor_.row + 1, 1};
    return false;
  }
  // Rows 24 and 25 scroll the band of rows 1..24; row 25 stays where it is.
  const int bandBytes = (kRows - 1) * kCell * Page::kBytesPerRow;
  const int rowBytes = kCell * Page::kBytesPerRow;
  std::memmove(page_.Row(0), page_.Row(kCell), static_cast<std::size_t>(bandBytes - rowBytes));
  BlankRow(kRows - 1);
  cursor_ = {kRows - 1, 1};
  return true;
}

int Screen::Print(std::string_view text) {
  for (const char c : text) {
    if (cursor_.column > kColumns) {
      Newline();
    }
    DrawCharacter(cursor_.row, cursor_.column, static_cast<unsigned char>(c));
    ++cursor_.column;
  }
  return static_cast<int>(text.size());
}

}  // namespace kelvomar::platform
