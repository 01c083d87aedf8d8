// Points, lines, ellipses, the turtle, and images drawn with exclusive-or.

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/screen.h"

namespace kelvomar::platform {
namespace {

// From the centre (320, 100), u85 reaches y = 15 and l320 reaches x = 0; the b prefix moves
// without drawing.
TEST(Turtle, BlindMovesFromTheCentreDrawNothing) {
  Screen screen;
  screen.Clear();
  screen.Turtle("b u85 b l320");
  EXPECT_EQ(screen.currentPoint(), (Point{0, 15}));
  EXPECT_EQ(screen.page().CountForeground(), 0);
}

// Each line counts both its ends. For " d 3 L 2 ", d3 sets 4 pixels down to y = 103, and L2 sets 3
// more to x = 318, one of them the shared corner, so 6 in all.
TEST(Turtle, CommandsInEitherCaseWithSpacesAnywhere) {
  const struct {
    const char* commands;
    Point end;
    int pixels;
  } cases[] = {
      {"r 76", {396, 100}, 77},       // both ends drawn
      {"R76", {396, 100}, 77},        {"u2 r1", {321, 98}, 4},
      {" d 3 L 2 ", {318, 103}, 6},   {"bm60,100", {60, 100}, 0},
      {"B M 60 , 100 u1", {60, 99}, 2},
  };
  // A fresh screen per case keeps the pixel counts from adding up across cases.
  for (const auto& c : cases) {
    Screen screen;
    screen.Clear();
    screen.Turtle(c.commands);
    EXPECT_EQ(screen.currentPoint(), c.end) << c.commands;
    EXPECT_EQ(screen.page().CountForeground(), c.pixels) << c.commands;
  }
}

TEST(Turtle, ColourCommandLastsForLaterStrings) {
  Screen screen;
  screen.Clear();
  screen.Turtle("c1 r3");
  EXPECT_EQ(screen.page().CountForeground(), 4);
  // Colour 0 sets the same four pixels back to background, so the count falls to 0.
  screen.Turtle("bm320,100 c0 r3");
  EXPECT_EQ(screen.page().CountForeground(), 0);
  EXPECT_EQ(screen.turtleColour(), 0);
  // The colour chosen by c0 in the previous string still holds, so this r3 draws nothing visible.
  screen.Turtle("bm320,100 r3");
  EXPECT_EQ(screen.page().CountForeground(), 0);
}

TEST(Turtle, MalformedStringsAreProgrammingErrors) {
  // Every bad string, including colours outside 0 and 1, throws before it changes the turtle's
  // colour, which stays at 1.
  for (const char* bad : {"x5", "m10", "m10,", "c", "u5 q", "c7 r3", "c2", "c-1"}) {
    Screen screen;
    EXPECT_THROW(screen.Turtle(bad), std::logic_error) << bad;
    EXPECT_EQ(screen.turtleColour(), 1) << bad;
  }
}

TEST(Line, BothEndsIncludedAndOffPagePointsSkipped) {
  Screen screen;
  // From x = 1 to x = 600 inclusive is 600 pixels.
  screen.Line(1, 190, 600, 190, 1);
  EXPECT_EQ(screen.page().CountForeground(), 600);
  EXPECT_EQ(screen.page().Pixel(1, 190), 1);
  EXPECT_EQ(screen.page().Pixel(600, 190), 1);
  EXPECT_EQ(screen.page().Pixel(0, 190), 0);
  Screen clipped;
  // Only x = 630 to 639 lie on the 640-pixel-wide page, so 10 pixels are set.
  clipped.Line(630, 5, 650, 5, 1);
  EXPECT_EQ(clipped.page().CountForeground(), 10);
}

TEST(Ellipse, VerticalRadiusIsRTimes107Over256) {
  EXPECT_EQ(EllipseVerticalRadius(10), 4);
  // 145 x 107 / 256 is about 60.6 and comes out as 61, while 10 x 107 / 256 is about 4.2 and comes
  // out as 4, so the result is rounded to the nearest value.
  EXPECT_EQ(EllipseVerticalRadius(145), 61);
  Screen screen;
  screen.Ellipse(400, 100, 145, 1);
  int top = 200;
  int bottom = -1;
  int left = 640;
  int right = -1;
  for (int y = 0; y < Page::kHeight; ++y) {
    for (int x = 0; x < Page::kWidth; ++x) {
      if (screen.page().Pixel(x, y)) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
  }
  // The horizontal extent is 400 - 145 to 400 + 145, and the vertical extent is 100 - 61 to 100 +
  // 61.
  EXPECT_EQ(left, 255);
  EXPECT_EQ(right, 545);
  EXPECT_EQ(top, 39);
  EXPECT_EQ(bottom, 161);
}

TEST(Ellipse, ErasingWithColour0RemovesExactlyWhatWasDrawn) {
  for (const int radius : {10, 25, 55, 100, 145}) {
    Screen screen;
    screen.Line(0, 20, 639, 20, 1);  // something else on the page, away from the ring
    screen.Line(0, 199, 639, 199, 1);
    const Page before = screen.page();
    screen.Ellipse(400, 20, radius, 1);
    EXPECT_NE(screen.page(), before);
    screen.Line(0, 199, 639, 199, 1);
    // Colour 0 sets the ring's pixels to background rather than toggling them, so the line pixels
    // the ring crossed on y = 20 go as well, which is why that row is left out of the check.
    screen.Ellipse(400, 20, radius, 0);
    // The ring is gone; only where it crossed the line at y = 20 is the line cut.
    for (int x = 0; x < Page::kWidth; ++x) {
      for (int y = 0; y < Page::kHeight; ++y) {
        if (y != 20) {
          ASSERT_EQ(screen.page().Pixel(x, y), before.Pixel(x, y)) << radius << " " << x << "," << y;
        }
      }
    }
  }
}

TEST(Ellipse, ClippedAtThePageEdgeWithoutFault) {
  Screen screen;
  // The vertical radius of 61 puts the top of the ring at y = -41.
  screen.Ellipse(400, 20, 145, 1);  // reaches above the page
  EXPECT_GT(screen.page().CountForeground(), 0);
  const int before = screen.page().CountForeground();
  // The return value counts the points computed, not the points drawn, so it is positive even for
  // a wholly off-page ellipse.
  EXPECT_GT(screen.Ellipse(-50, 300, 10, 1), 0) << "its points are still computed";
  EXPECT_EQ(screen.page().CountForeground(), before) << "wholly off the page: nothing drawn";
  screen.Ellipse(0, 0, 700, 1);  // the page holds only an arc of it
  EXPECT_GT(screen.page().CountForeground(), before);
}

// An image with an unaligned pattern: every other pixel of a 36 x 8 block.
ImageBuffer CheckeredImage(Screen& scratch) {
  for (int y = 10; y < 18; ++y) {
    for (int x = 3; x < 39; ++x) {
      // This sets x = 3..38 and y = 10..17, a 36 x 8 block, and Capture takes its corners
      // inclusively.
      scratch.page().SetPixel(x, y, (x + y) % 2);
    }
  }
  ImageBuffer image("img", 1604);
  scratch.Capture(3, 10, 38, 17, image);
  return image;
}

TEST(Image, CaptureHoldsTheRectangleRowByRow) {
  Screen scratch;
  const ImageBuffer image = CheckeredImage(scratch);
  EXPECT_EQ(image.width(), 36);
  EXPECT_EQ(image.height(), 8);
  // 36 pixels need 5 bytes per row, leaving 4 bits spare in the last byte.
  EXPECT_EQ(image.BytesPerRow(), 5);
  EXPECT_EQ(image.CountForeground(), 36 * 8 / 2);
  EXPECT_EQ(image.Pixel(0, 0), (3 + 10) % 2);
  EXPECT_EQ(image.Pixel(35, 7), (38 + 17) % 2);
}

TEST(Image, XorTwiceRestoresThePageAtEveryAlignment) {
  Screen scratch;
  const ImageBuffer image = CheckeredImage(scratch);
  // Every alignment, in the middle of a row and up to the right edge (604 + 36 = 640).
  for (const int x : {0, 1, 2, 3, 4, 5, 6, 7, 8, 597, 598, 599, 600, 601, 602, 603, 604}) {
    Screen screen;
    screen.Locate(1, 75);
    screen.Print("text under");
    // Drawing first at y = 2 and then at y = 0 makes the image overlap itself in rows 2 to 7.
    screen.PutXor(x, 2, image);  // overlap with text and with itself
    const Page before = screen.page();
    screen.PutXor(x, 0, image);
    EXPECT_NE(screen.page(), before);
    screen.PutXor(x, 0, image);
    EXPECT_EQ(screen.page(), before) << x;
  }
}

TEST(Image, XorTouchesOnlyTheImagesOwnPixels) {
  Screen scratch;
  const ImageBuffer image = CheckeredImage(scratch);
  for (const int at : {101, 104, 599, 603}) {
    Screen screen;
    // At y = 192 the image fills the page's last eight rows. On the empty page, exclusive-or
    // copies the image, so the counts must match.
    screen.PutXor(at, 192, image);
    EXPECT_EQ(screen.page().CountForeground(), image.CountForeground()) << at;
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 36; ++x) {
        ASSERT_EQ(screen.page().Pixel(at + x, 192 + y), image.Pixel(x, y)) << at;
      }
    }
  }
}

// Puts of images of every shape the drawing has a distinct path for, on a
// page full of noise, against a pixel-by-pixel exclusive-or: the game's two
// sizes, the widest image kept as one word per row and the next wider one,
// a single pixel, a whole-width strip and a full-height column. Every bit
// offset at the left, the middle and the right edge of the page.
TEST(Image, XorMatchesPixelByPixelForEveryShapeAndOffset) {
  struct Shape {
    int width;
    int height;
  };
  constexpr Shape kShapes[] = {{7, 7}, {36, 8}, {57, 3}, {58, 3}, {1, 1}, {640, 2}, {3, 200}};
  std::uint32_t noise = 12345;
  const auto nextBit = [&noise] {
    // A fixed seed makes the noise, and so any failure, the same on every run.
    noise = noise * 1103515245u + 12345u;
    return static_cast<int>((noise >> 16) & 1);
  };
  for (const Shape& shape : kShapes) {
    Screen scratch;
    for (int y = 0; y < shape.height; ++y) {
      for (int x = 0; x < shape.width; ++x) scratch.page().SetPixel(x, y, nextBit());
    }
    ImageBuffer image("img", ImageBuffer::kMaxCapacity);
    scratch.Capture(0, 0, shape.width - 1, shape.height - 1, image);
    const int lastX = Page::kWidth - shape.width;
    const int lastY = Page::kHeight - shape.height;
    for (int x = 0; x <= lastX; ++x) {
      // Only x = 0..15, 300..307 and the last 16 positions are tried. For width 36, lastX is 604,
      // so the last ones are 589 to 604.
      if (x > 15 && (x < 300 || x > 307) && x < lastX - 15) continue;
      // y moves with x but stays in 0..lastY. For the 3 x 200 column, lastY is 0, so y is always
      // 0.
      const int y = (x * 7) % (lastY + 1);
      Screen screen;
      for (int py = 0; py < Page::kHeight; ++py) {
        for (int px = 0; px < Page::kWidth; ++px) screen.page().SetPixel(px, py, nextBit());
      }
      Page expected = screen.page();
      for (int iy = 0; iy < shape.height; ++iy) {
        for (int ix = 0; ix < shape.width; ++ix) {
          expected.SetPixel(x + ix, y + iy, expected.Pixel(x + ix, y + iy) ^ image.Pixel(ix, iy));
        }
      }
      // PutXor reports the bytes it wrote, for example 5 x 8 = 40 for the 36 x 8 image.
      EXPECT_EQ(screen.PutXor(x, y, image), image.BytesPerRow() * shape.height);
      ASSERT_TRUE(screen.page() == expected) << shape.width << " x " << shape.height << " at " << x;
    }
  }
}

TEST(Image, OffPageOrOversizedCallsAreProgrammingErrors) {
  Screen screen;
  ImageBuffer small("small", 404);
  EXPECT_THROW(screen.Capture(0, 0, 640, 10, small), std::logic_error);
  EXPECT_THROW(screen.Capture(10, 10, 5, 20, small), std::logic_error);
  EXPECT_THROW(screen.Capture(-1, 0, 5, 5, small), std::logic_error);
  // 0 to 400 is 401 pixels, which needs 51 bytes per row.
  EXPECT_THROW(screen.Capture(0, 0, 400, 7, small), std::logic_error) << "needs 4 + 8 x 51 bytes";
  EXPECT_NO_THROW(screen.Capture(0, 0, 399, 7, small)) << "4 + 8 x 50 = 404 bytes fit exactly";
  ImageBuffer empty("empty", 404);
  EXPECT_THROW(screen.PutXor(0, 0, empty), std::logic_error);
  EXPECT_THROW(screen.PutXor(300, 194, small), std::logic_error);
  EXPECT_THROW(screen.PutXor(241, 0, small), std::logic_error);
  EXPECT_THROW(screen.PutXor(-1, 0, small), std::logic_error);
}

}  // namespace
}  // namespace kelvomar::platform
