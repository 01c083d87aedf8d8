// The program's icon: whole-pixel blocks at every size the desktop asks for.
// (That the scalable icon shows the same cells is checked where a real SVG
// renderer draws it: tests/web/icon.test.mjs.)

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/icon.h"

namespace kelvomar::app {
namespace {

std::uint32_t PixelAt(const host::RgbaPicture& p, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * p.width + x) * 4;
  return static_cast<std::uint32_t>(p.rgba[i] << 24 | p.rgba[i + 1] << 16 | p.rgba[i + 2] << 8 |
                                    p.rgba[i + 3]);
}

class IconSizes : public ::testing::TestWithParam<int> {};

// Crisp means no blended pixel anywhere (only the tile's few colours and
// full transparency) and, where the size is a multiple of the 32-cell grid,
// every cell a uniform block.
TEST_P(IconSizes, AreWholePixelBlocksOfAFewColours) {
  const int size = GetParam();
  const host::RgbaPicture icon = IconPicture(size);
  ASSERT_EQ(icon.width, size);
  ASSERT_EQ(icon.height, size);
  ASSERT_EQ(icon.rgba.size(), static_cast<std::size_t>(size) * size * 4);

  std::set<std::uint32_t> colours;
  int opaque = 0;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const std::uint32_t c = PixelAt(icon, x, y);
      const std::uint32_t alpha = c & 0xff;
      EXPECT_TRUE(alpha == 0 || alpha == 0xff) << "half-transparent pixel at " << x << "," << y;
      colours.insert(c);
      opaque += alpha != 0 ? 1 : 0;
    }
  }
  EXPECT_LE(colours.size(), 4u) << "blended colours: the icon is not crisp";
  EXPECT_GE(colours.size(), 3u) << "the icon shows no picture";
  EXPECT_GT(opaque, size * size * 9 / 10) << "the tile should fill the square";

  if (size % 32 == 0) {
    const int block = size / 32;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        ASSERT_EQ(PixelAt(icon, x, y), PixelAt(icon, x - x % block, y - y % block))
            << "cell not uniform at " << x << "," << y << " (size " << size << ")";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(DesktopSizes, IconSizes, ::testing::Values(16, 32, 48, 64, 128, 256),
                         [](const auto& size) { return "Size" + std::to_string(size.param); });

}  // namespace
}  // namespace kelvomar::app
