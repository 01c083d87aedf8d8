// The text grid: number formats, wrapping, newlines and the scrolling band.

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "platform/screen.h"

namespace kelvomar::platform {
namespace {

// Formats with the six-place field "#####,". The count that FormatUsing returns sets the string's
// length, so the buffer needs no terminator.
std::string Using(int value) {
  char out[16];
  return std::string(out, static_cast<std::size_t>(FormatUsing("#####,", value, out)));
}

// Five places and a comma give six characters. A number that needs more, such as 999999 written
// "999,999" (seven), is printed whole behind a leading %, never cut.
TEST(NumberFormat, UsingFieldIsSixRightAlignedWithGroups) {
  const struct {
    int value;
    const char* text;
  } cases[] = {
      {0, "     0"},      {14, "    14"},     {1234, " 1,234"},   {99999, "99,999"},
      {999999, "%999,999"}, {100000, "%100,000"}, {-5, "    -5"},  {-1234, "-1,234"},
      {-12345, "%-12,345"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Using(c.value), c.text) << c.value;
  }
}

// A format FormatUsing does not accept throws std::logic_error instead of printing anything.
TEST(NumberFormat, UsingRejectsFormatsItDoesNotKnow) {
  char out[kUsingLimit];
  EXPECT_THROW(FormatUsing("##.##", 1, out), std::logic_error);
  EXPECT_THROW(FormatUsing("", 1, out), std::logic_error);
}

// The widest text fits the limit: the widest accepted field, and the
// overflow mark on the widest number. One more place is refused before
// anything is written (an overrun here shows under AddressSanitizer).
TEST(NumberFormat, UsingFieldsUpToTheLimitFitAndWiderOnesAreRefused) {
  char out[kUsingLimit];
  // The limit is 15 characters. Fourteen places and a comma reach it, and INT_MIN in fifteen
  // places is 4 blanks plus 11 characters.
  EXPECT_EQ(FormatUsing("##############,", 7, out), kUsingLimit);
  EXPECT_EQ(FormatUsing("###############", INT_MIN, out), kUsingLimit);
  EXPECT_EQ(std::string(out, kUsingLimit), "    -2147483648");
  // Grouped, INT_MIN is "-2,147,483,648", 14 characters, so the % mark makes exactly 15.
  EXPECT_EQ(FormatUsing("#####,", INT_MIN, out), kUsingLimit);
  EXPECT_EQ(std::string(out, kUsingLimit), "%-2,147,483,648");
  // Sixteen places or more, with or without a comma, exceed the limit and are refused.
  for (const char* wide : {"###############,", "################", "####################,"}) {
    EXPECT_THROW(FormatUsing(wide, 1, out), std::logic_error) << wide;
  }
}

// A blank for a number of zero or above, or else the minus sign, then the digits and one trailing
// blank.
TEST(NumberFormat, PlainNumberHasBlankOrSignThenTrailingBlank) {
  const struct {
    int value;
    const char* text;
  } cases[] = {{12, " 12 "}, {0, " 0 "}, {9, " 9 "}, {24, " 24 "}, {-3, "-3 "}};
  for (const auto& c : cases) {
    char out[16];
    EXPECT_EQ(std::string(out, static_cast<std::size_t>(FormatNumber(c.value, out))), c.text);
  }
}

// Marks a text row with a pixel so that scrolling can be followed.
void Mark(Screen& screen, int row) { screen.page().SetPixel(row, (row - 1) * 8, 1); }
// Mark puts row r's pixel at x = r on that row's top pixel line. A mark found at x = 2 in row 1
// therefore shows that row 2 moved up.
bool Marked(const Screen& screen, int mark, int atRow) {
  return screen.page().Pixel(mark, (atRow - 1) * 8) == 1;
}

// Newline returns false when it only moves the cursor to column 1 of the next row.
TEST(TextGrid, NewlineMovesDownUntilRow23) {
  Screen screen;
  screen.Locate(22, 10);
  EXPECT_FALSE(screen.Newline());
  EXPECT_EQ(screen.cursor(), (TextCursor{23, 1}));
  EXPECT_FALSE(screen.Newline());
  EXPECT_EQ(screen.cursor(), (TextCursor{24, 1}));
}

// From row 24 or 25, rows 1 to 24 move up one, row 24 is cleared, the cursor lands on row 24 and
// Newline returns true.
TEST(TextGrid, NewlineOnRow24Or25ScrollsRows1To24Only) {
  for (const int row : {24, 25}) {
    Screen screen;
    Mark(screen, 1);
    Mark(screen, 2);
    Mark(screen, 24);
    Mark(screen, 25);
    screen.Locate(row, 5);
    EXPECT_TRUE(screen.Newline());
    EXPECT_EQ(screen.cursor(), (TextCursor{24, 1})) << row;
    EXPECT_FALSE(Marked(screen, 1, 1)) << "row 1 scrolled off the top";
    EXPECT_TRUE(Marked(screen, 2, 1)) << "row 2 moved to row 1";
    EXPECT_TRUE(Marked(screen, 24, 23)) << "row 24 moved to row 23";
    EXPECT_FALSE(Marked(screen, 24, 24)) << "row 24 freed";
    EXPECT_TRUE(Marked(screen, 25, 25)) << "row 25 never scrolls";
  }
}

// After 80 characters the cursor rests at column 81, so the row is full but the wrap waits for the
// next character.
TEST(TextGrid, PrintOnRow25WithoutNewlineNeverScrolls) {
  Screen screen;
  Mark(screen, 1);
  screen.Locate(25, 1);
  screen.Print(std::string(79, 'x'));
  screen.Print("y");  // column 80: fills the row, does not move on yet
  EXPECT_TRUE(Marked(screen, 1, 1));
  EXPECT_EQ(screen.cursor(), (TextCursor{25, 81}));
}

TEST(TextGrid, WritingPastColumn80MovesToNextRowFirst) {
  Screen screen;
  screen.Locate(3, 79);
  screen.Print("abc");
  EXPECT_EQ(screen.cursor(), (TextCursor{4, 2}));
  EXPECT_EQ(screen.page().Row(3 * 8 + 1)[0], GlyphFor('c')[1]);
}

// A blank cell is written as zeros over the set pixels, replacing them rather than combining with
// them.
TEST(TextGrid, CharactersAreOpaque) {
  Screen screen;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      screen.page().SetPixel(x, y, 1);
    }
  }
  screen.Locate(1, 1);
  screen.Print(" ");
  for (int y = 0; y < 8; ++y) {
    EXPECT_EQ(screen.page().Row(y)[0], 0) << y;
  }
}

// The grid is rows 1 to 25 and columns 1 to 80.
TEST(TextGrid, LocateOutsideTheGridIsAProgrammingError) {
  Screen screen;
  EXPECT_THROW(screen.Locate(0, 1), std::logic_error);
  EXPECT_THROW(screen.Locate(26, 1), std::logic_error);
  EXPECT_THROW(screen.Locate(1, 81), std::logic_error);
}

}  // namespace
}  // namespace kelvomar::platform
