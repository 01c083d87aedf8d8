// The character shapes: every printable character must be visible and
// distinguishable from every other, and codes without a shape draw nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/screen.h"

namespace kelvomar::platform {
namespace {

using Glyph = std::array<std::uint8_t, 8>;

// ShapeOf casts the code to unsigned char so codes 128 to 255 stay non-negative, then copies the
// eight row bytes from GlyphFor into a Glyph value that tests can compare with == and print on
// failure.
Glyph ShapeOf(int code) {
  const std::uint8_t* rows = GlyphFor(static_cast<unsigned char>(code));
  Glyph glyph{};
  std::copy(rows, rows + glyph.size(), glyph.begin());
  return glyph;
}

// A glyph counts as blank only when all eight of its rows are zero.
bool IsBlank(const Glyph& glyph) {
  return std::all_of(glyph.begin(), glyph.end(), [](std::uint8_t row) { return row == 0; });
}

TEST(Font, SpaceIsBlankAndEveryOtherPrintableCharacterHasInk) {
  EXPECT_TRUE(IsBlank(ShapeOf(' ')));
  for (int code = 33; code <= 126; ++code) {
    EXPECT_FALSE(IsBlank(ShapeOf(code))) << "character '" << static_cast<char>(code) << "'";
  }
}

TEST(Font, NoTwoPrintableCharactersLookTheSame) {
  // Starting at 32 compares the blank space against every inked glyph too; b starts above a, so
  // each pair is checked once.
  for (int a = 32; a <= 126; ++a) {
    for (int b = a + 1; b <= 126; ++b) {
      EXPECT_NE(ShapeOf(a), ShapeOf(b))
          << "'" << static_cast<char>(a) << "' and '" << static_cast<char>(b) << "'";
    }
  }
}

TEST(Font, CodesOutsideThePrintableRangeAreBlank) {
  for (int code : {0, 8, 9, 13, 27, 31, 127, 128, 176, 219, 255}) {
    EXPECT_TRUE(IsBlank(ShapeOf(code))) << "code " << code;
  }
}

}  // namespace
}  // namespace kelvomar::platform
