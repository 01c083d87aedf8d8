// The sprite builder: the nine images it captures, the screen it leaves, the
// check point after every action and the time it takes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game_on_pc.h"
#include "tests/page_text.h"

namespace kelvomar {
namespace {

using game::Game;
using platform::ImageBuffer;
using tests::GameOnPc;

// The image as text, one string per row: '1' foreground, '.' background.
std::vector<std::string> ImageText(const ImageBuffer& image) {
  std::vector<std::string> rows;
  for (int y = 0; y < image.height(); ++y) {
    std::string row;
    for (int x = 0; x < image.width(); ++x) {
      row += image.Pixel(x, y) ? '1' : '.';
    }
    rows.push_back(row);
  }
  return rows;
}

class SpritesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g.StartUp();
    startUs = s.pc->clockUs();
    g.BuildSprites();
    endUs = s.pc->clockUs();
  }
  GameOnPc s;
  Game& g = s.game;
  std::uint64_t startUs = 0;
  std::uint64_t endUs = 0;
};

TEST_F(SpritesTest, ImagesHaveTheirSizesAndForegroundCounts) {
  struct Case {
    ImageBuffer Game::*image;
    int width, height, foreground;
  };
  const Case cases[] = {
      {&Game::imgChargeA, 7, 7, 10}, {&Game::imgChargeB, 7, 7, 10},
      {&Game::imgShip, 36, 8, 98},   {&Game::imgSub, 36, 8, 69},
      {&Game::imgBlast1, 36, 8, 75}, {&Game::imgBlast2, 36, 8, 69},
      {&Game::imgBlast3, 36, 8, 49}, {&Game::imgBlast4, 36, 8, 32},
      {&Game::imgBlank, 36, 8, 0},
  };
  for (const Case& c : cases) {
    const ImageBuffer& image = g.*c.image;
    SCOPED_TRACE(image.name());
    EXPECT_EQ(image.width(), c.width);
    EXPECT_EQ(image.height(), c.height);
    EXPECT_EQ(image.CountForeground(), c.foreground);
    // The bottom row of every image is background, and so is column 0 of
    // the 36-wide ones.
    if (image.width() == 36) {
      for (int y = 0; y < image.height(); ++y) EXPECT_EQ(image.Pixel(0, y), 0) << "row " << y;
    }
    for (int x = 0; x < image.width(); ++x) EXPECT_EQ(image.Pixel(x, image.height() - 1), 0) << "col " << x;
  }
}

TEST_F(SpritesTest, ShipAndSubStandOneColumnInFromTheLeft) {
  const std::vector<std::string> ship = {
      "............11......................",
      ".....1......1111....................",
      "......111...11111.......1.1.........",
      ".1....111...11111.......1.1.........",
      "..111111111111111111111111111.......",
      "...1111111111111111111111...........",
      "....111111111111111111111...........",
      "....................................",
  };
  const std::vector<std::string> sub = {
      "...................1................",
      "...................1................",
      "................11111...............",
      "................11111...............",
      "...1111111111111111111111111111.....",
      ".11111111111111111111111111111......",
      "....................................",
      "....................................",
  };
  EXPECT_EQ(ImageText(g.imgShip), ship);
  EXPECT_EQ(ImageText(g.imgSub), sub);
}

TEST_F(SpritesTest, ExplosionFramesKeepThePeriscopeTipInTheirTopRow) {
  struct Case {
    ImageBuffer Game::*image;
    int belowTop;
  };
  const Case cases[] = {
      {&Game::imgBlast1, 74}, {&Game::imgBlast2, 68}, {&Game::imgBlast3, 48}, {&Game::imgBlast4, 31}};
  for (const Case& c : cases) {
    const ImageBuffer& image = g.*c.image;
    SCOPED_TRACE(image.name());
    const std::string top = ImageText(image)[0];
    EXPECT_EQ(top, std::string(19, '.') + "1" + std::string(16, '.'));
    EXPECT_EQ(image.CountForeground() - 1, c.belowTop);
    // Nothing right of the 30 pattern columns.
    for (int y = 0; y < 8; ++y) {
      for (int x = 31; x < 36; ++x) EXPECT_EQ(image.Pixel(x, y), 0) << x << "," << y;
    }
  }
}

TEST_F(SpritesTest, SecondChargeIsTheFirstUpsideDown) {
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 7; ++x) {
      EXPECT_EQ(g.imgChargeB.Pixel(x, y), g.imgChargeA.Pixel(x, 5 - y)) << x << "," << y;
    }
  }
  EXPECT_EQ(ImageText(g.imgChargeA)[0], "...1...");
  EXPECT_EQ(ImageText(g.imgChargeA)[3], "1...1..");
}

TEST_F(SpritesTest, LeavesLabelsMessageAndShipOnThePage) {
  const platform::Page& page = s.pc->page();
  // Row 8 also holds the destroyer from column 32 on.
  EXPECT_EQ(tests::RowText(page, 8).substr(0, 31),
            tests::RowWith({{24, "Ship"}}).substr(0, 31));
  EXPECT_EQ(tests::RowText(page, 13), tests::RowWith({{24, "Sub"}}));
  EXPECT_EQ(tests::RowText(page, 25),
            tests::RowWith({{20, "Please Wait - Setting Up Graphics..."}}));

  // Nothing else is left: the destroyer stays where it was plotted, and the
  // blank frame has wiped the submarine and the explosions.
  const auto inText = [](int x, int y) {
    const int row = y / 8 + 1;
    const int column = x / 8 + 1;
    return (row == 8 && column >= 24 && column <= 27) ||
           (row == 13 && column >= 24 && column <= 26) ||
           (row == 25 && column >= 20 && column <= 55);
  };
  int shipPixels = 0;
  for (int y = 0; y < platform::Page::kHeight; ++y) {
    for (int x = 0; x < platform::Page::kWidth; ++x) {
      if (x >= 250 && x <= 285 && y >= 55 && y <= 62) {
        shipPixels += page.Pixel(x, y);
      } else if (!inText(x, y)) {
        ASSERT_EQ(page.Pixel(x, y), 0) << x << "," << y;
      }
    }
  }
  EXPECT_EQ(shipPixels, 98);
}

TEST_F(SpritesTest, EveryActionIsFollowedByACheckPoint) {
  int plotted = 0;
  std::uint64_t previous = 0;
  for (const std::string& line : s.trace.Lines()) {
    const tests::TraceLine op = tests::ParseTraceLine(line);
    if (op.operation == "PlotPixel") ++plotted;
    EXPECT_GT(op.checkPoint, previous) << line;  // none shares a check point with the one before
    previous = op.checkPoint;
  }
  EXPECT_EQ(plotted, 30 + 27 + 156 + 137 + 4 * 180 + 7 * 30);
}

// Building the images in view takes about two seconds on the old machine.
TEST_F(SpritesTest, TakesAboutTwoSecondsOfVirtualTime) {
  const std::uint64_t us = endUs - startUs;
  EXPECT_GE(us, 1'500'000u);
  EXPECT_LE(us, 2'500'000u);
}

}  // namespace
}  // namespace kelvomar
