// The sprite builder: every image of the game is a text pattern, plotted
// pixel by pixel in view of the player and captured from a fixed rectangle.
// It runs once, between the front end and the playfield.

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
    g.pc().CheckPoint();
    ++r;
  }
}

// Colour of a pattern character: its value as a decimal digit, a blank
// counting as 0.
int PatternColour(char c) { return c == ' ' ? 0 : c - '0'; }

// Plots pattern rows 1..rows with character (c, r) at (x + c, y + r). Every
// character is plotted, blanks included, so the pattern rewrites exactly
// the pixels its characters cover and nothing to the right of a row's end.
void PlotPattern(Game& g, int rows, int x, int y) {
  for (int r = 1; r <= rows; ++r) {
    const std::string& row = g.patternRows[static_cast<std::size_t>(r)];
    const int length = static_cast<int>(row.size());
    for (int c = 1; c <= length; ++c) {
      g.pc().PlotPixel(x + c, y + r, PatternColour(row[static_cast<std::size_t>(c - 1)]));
      g.pc().CheckPoint();
    }
  }
}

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
  SetPattern(*this, kChargeAPattern);
  PlotPattern(*this, 6, 0, 0);
  pc_.CaptureImage(1, 1, 7, 7, imgChargeA);
  CheckPoint();

  pc_.ClearPage();
  CheckPoint();
  SetPattern(*this, kChargeBPattern);
  PlotPattern(*this, 6, 0, 0);
  pc_.CaptureImage(1, 1, 7, 7, imgChargeB);
  CheckPoint();

  pc_.SetGraphicsMode();
  CheckPoint();
  pc_.SetTextWidth(80);
  CheckPoint();
  pc_.ClearPage();
  CheckPoint();

  pc_.Locate(25, 20);
  CheckPoint();
  pc_.PrintText("Please Wait - Setting Up Graphics...", false);
  CheckPoint();

  pc_.Locate(8, 24);
  CheckPoint();
  pc_.PrintText("Ship", true);
  CheckPoint();
  SetPattern(*this, kShipPattern);
  PlotPattern(*this, 7, 250, 54);
  pc_.CaptureImage(250, 55, 285, 62, imgShip);
  CheckPoint();

  pc_.Locate(13, 24);
  CheckPoint();
  pc_.PrintText("Sub", true);
  CheckPoint();
  SetPattern(*this, kSubPattern);
  PlotPattern(*this, 6, 250, 94);
  pc_.CaptureImage(250, 95, 285, 102, imgSub);
  CheckPoint();

  // The explosion frames are plotted one row lower than the submarine and
  // over it, without clearing. Their top image row is never plotted, so each
  // frame keeps the submarine's periscope tip there as one pixel at column
  // 19. The explosion has always shown that dot above it; it is kept.
  ImageBuffer* const blasts[] = {&imgBlast1, &imgBlast2, &imgBlast3, &imgBlast4};
  for (int k = 0; k < 4; ++k) {
    SetPattern(*this, kBlastPatterns[k]);
    PlotPattern(*this, 6, 250, 95);
    pc_.CaptureImage(250, 95, 285, 102, *blasts[k]);
    CheckPoint();
  }

  // Seven rows of blanks wipe the rectangle, the periscope tip included.
  SetPattern(*this, kBlankPattern);
  PlotPattern(*this, 7, 250, 94);
  pc_.CaptureImage(250, 95, 285, 102, imgBlank);
  CheckPoint();
}

}  // namespace kelvomar::game
