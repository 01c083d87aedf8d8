// The program's icon: whole-pixel blocks at every size the desktop asks for,
// and a scalable picture that shows exactly the same cells.

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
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

// Reads the SVG's runs back into a 32 x 32 picture and compares it with the
// 32-pixel bitmap: the scalable icon is the same drawing, cell for cell.
TEST(IconSvg, ShowsTheSameCellsAsThe32PixelIcon) {
  const std::string svg = IconSvg();
  ASSERT_NE(svg.find("viewBox=\"0 0 32 32\""), std::string::npos);
  host::RgbaPicture drawn{32, 32, std::vector<std::uint8_t>(32 * 32 * 4, 0)};

  const std::regex pathRe("<path fill=\"#([0-9a-f]{6})\" d=\"([^\"]*)\"");
  const std::regex runRe("M(\\d+) (\\d+)h(\\d+)v1h-(\\d+)z");
  int runs = 0;
  for (std::sregex_iterator p(svg.begin(), svg.end(), pathRe), end; p != end; ++p) {
    const unsigned long rgb = std::stoul((*p)[1].str(), nullptr, 16);
    const std::string d = (*p)[2].str();
    for (std::sregex_iterator r(d.begin(), d.end(), runRe); r != end; ++r) {
      const int x = std::stoi((*r)[1]), y = std::stoi((*r)[2]), w = std::stoi((*r)[3]);
      ASSERT_EQ(w, std::stoi((*r)[4]));
      ASSERT_TRUE(x >= 0 && y >= 0 && x + w <= 32 && y < 32);
      for (int i = x; i < x + w; ++i) {
        std::uint8_t* px = &drawn.rgba[(static_cast<std::size_t>(y) * 32 + i) * 4];
        EXPECT_EQ(px[3], 0) << "two runs cover " << i << "," << y;
        px[0] = static_cast<std::uint8_t>(rgb >> 16);
        px[1] = static_cast<std::uint8_t>(rgb >> 8);
        px[2] = static_cast<std::uint8_t>(rgb);
        px[3] = 0xff;
      }
      ++runs;
    }
  }
  ASSERT_GT(runs, 0);
  const host::RgbaPicture bitmap = IconPicture(32);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      ASSERT_EQ(PixelAt(drawn, x, y), PixelAt(bitmap, x, y)) << "at " << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace kelvomar::app
