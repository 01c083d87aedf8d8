// The sprite builder: every image of the game is a text pattern, plotted
// pixel by pixel in view of the player and captured from a fixed rectangle.
// It runs once, between the front end and the playfield.

#include <iterator>
#include <span>
#include <string_view>

#include "game/game.h"
#include "game/sprite_patterns.h"

namespace kelvomar::game {
namespace {

// Sets pattern rows 1..n to the given texts. Rows past n keep whatever an
// earlier pattern left in them; nothing plots them.
void SetPattern(Game& g, std::span<const std::string_view> rows) {
  int r = 1;
  for (const std::string_view row : rows) {
    g.patternRows[static_cast<std::size_t>(r)] = row;
    g.CheckPoint();
    ++r;
  }
}

// Colour of a pattern character: its value as a decimal digit, a blank
// counting as 0.
int PatternColour(char c) { return c == ' ' ? 0 : c - '0'; }

// A place on the page: a pattern's origin (its character (c, r) lands at
// (x + c, y + r)).
struct Origin {
  int x;
  int y;
};

// Plots pattern rows 1..rows from the origin. Every character is plotted,
// blanks included, so the pattern rewrites exactly the pixels its
// characters cover and nothing to the right of a row's end.
void PlotPattern(Game& g, std::size_t rows, Origin at) {
  for (std::size_t r = 1; r <= rows; ++r) {
    const std::string& row = g.patternRows[r];
    const int length = static_cast<int>(row.size());
    for (int c = 1; c <= length; ++c) {
      g.pc().PlotPixel(at.x + c, at.y + static_cast<int>(r),
                       PatternColour(row[static_cast<std::size_t>(c - 1)]));
      g.CheckPoint();
    }
  }
}

// Sets a pattern and plots all of its rows: how every image begins.
void DrawPattern(Game& g, std::span<const std::string_view> rows, Origin at) {
  SetPattern(g, rows);
  PlotPattern(g, rows.size(), at);
}

// A rectangle captured into an image, both corners included.
struct Rect {
  int x1;
  int y1;
  int x2;
  int y2;
};

void Capture(Game& g, const Rect& r, ImageBuffer& into) {
  g.pc().CaptureImage(r.x1, r.y1, r.x2, r.y2, into);
}

// The charges are drawn in the top-left corner of a clear page and captured
// 7 x 7; the others beside their labels and captured 36 x 8, the explosions
// and the blank from the submarine's rectangle.
constexpr Origin kChargeOrigin{0, 0};
constexpr Rect kChargeRect{1, 1, 7, 7};
constexpr Origin kShipOrigin{250, 54};
constexpr Rect kShipRect{250, 55, 285, 62};
constexpr Origin kSubOrigin{250, 94};
constexpr Origin kBlastOrigin{250, 95};  // one row lower than the submarine
constexpr Rect kSubRect{250, 95, 285, 102};

// Text of the builder's page: row, column.
constexpr int kWaitRow = 25;
constexpr int kWaitColumn = 20;
constexpr int kLabelColumn = 24;
constexpr int kShipLabelRow = 8;
constexpr int kSubLabelRow = 13;

}  // namespace

// The four explosion frames, densest first. Every row is 30 characters, so
// each frame wipes the previous one completely below the top image row.
constexpr std::string_view kBlastPatterns[4][6] = {
    {
        "                1 11  1111    ",
        "                1111 11111    ",
        "11              111111111     ",
        "1111111          1111111      ",
        "  111111111 1111111111        ",
        "     11111111111111           ",
    },
    {
        "111          1      11        ",
        " 11111        111  1111       ",
        "  111111      111111111       ",
        "   111111       1111111       ",
        "    1111111    1111111        ",
        "     11 1    1 1 111          ",
    },
    {
        " 11          1     1 1        ",
        "  11111       1     11        ",
        "     111       1 111111       ",
        " 11  11 1      111 11 1  1    ",
        "    11  111  1    11          ",
        "      1 1      1 1 1          ",
    },
    {
        "       1     1     1       1  ",
        "  1  1      1        1    1   ",
        "        1 1   1     1 1       ",
        " 1   1  1  1   1 1  1 1  1    ",
        "        1 1  1    1           ",
        "    1       1   1    1        ",
    },
};

// The empty fifth explosion frame: seven rows of 30 blanks.
constexpr std::string_view kBlankRow = "                              ";
constexpr std::string_view kBlankPattern[] = {
    kBlankRow, kBlankRow, kBlankRow, kBlankRow, kBlankRow, kBlankRow, kBlankRow,
};

void Game::BuildSprites() {
  pc_.SetGraphicsMode();
  CheckPoint();
  pc_.ClearPage();
  CheckPoint();

  // The depth charges are drawn in the top-left corner of a clear page.
  DrawPattern(*this, kChargeAPattern, kChargeOrigin);
  Capture(*this, kChargeRect, imgChargeA);
  CheckPoint();

  pc_.ClearPage();
  CheckPoint();
  DrawPattern(*this, kChargeBPattern, kChargeOrigin);
  Capture(*this, kChargeRect, imgChargeB);
  CheckPoint();

  pc_.SetGraphicsMode();
  CheckPoint();
  pc_.SetTextWidth(80);
  CheckPoint();
  pc_.ClearPage();
  CheckPoint();

  pc_.Locate(kWaitRow, kWaitColumn);
  CheckPoint();
  pc_.PrintText("Please Wait - Setting Up Graphics...", false);
  CheckPoint();

  pc_.Locate(kShipLabelRow, kLabelColumn);
  CheckPoint();
  pc_.PrintText("Ship", true);
  CheckPoint();
  DrawPattern(*this, kShipPattern, kShipOrigin);
  Capture(*this, kShipRect, imgShip);
  CheckPoint();

  pc_.Locate(kSubLabelRow, kLabelColumn);
  CheckPoint();
  pc_.PrintText("Sub", true);
  CheckPoint();
  DrawPattern(*this, kSubPattern, kSubOrigin);
  Capture(*this, kSubRect, imgSub);
  CheckPoint();

  // The explosion frames are plotted one row lower than the submarine and
  // over it, without clearing. Their top image row is never plotted, so each
  // frame keeps the submarine's periscope tip there as one pixel at column
  // 19. The explosion has always shown that dot above it; it is kept.
  ImageBuffer* const blasts[] = {&imgBlast1, &imgBlast2, &imgBlast3, &imgBlast4};
  static_assert(std::size(blasts) == std::size(kBlastPatterns));
  for (std::size_t k = 0; k < std::size(blasts); ++k) {
    DrawPattern(*this, kBlastPatterns[k], kBlastOrigin);
    Capture(*this, kSubRect, *blasts[k]);
    CheckPoint();
  }

  // Seven rows of blanks wipe the rectangle, the periscope tip included.
  DrawPattern(*this, kBlankPattern, kSubOrigin);
  Capture(*this, kSubRect, imgBlank);
  CheckPoint();
}

}  // namespace kelvomar::game
