#include "app/icon.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <span>
#include <stdexcept>
#include <string_view>

#include "game/sprite_patterns.h"

namespace kelvomar::app {

namespace {

// The icon is drawn on a grid of cells, whole pixel blocks at every size:
// 32 x 32 cells from 32 pixels up (each cell 1, 2, 4 or 8 pixels at 32, 64,
// 128 or 256), and 16 x 16 below, where the 30-pixel ships cannot fit and
// every cell is the union of 2 x 2 pixels of each pattern.
constexpr int kCells = 32;

enum class Ink : std::uint8_t { kNone, kSky, kSea, kSprite };

using Cells = std::array<std::array<Ink, kCells>, kCells>;

// A picture on the grid: its pattern, its top-left cell.
struct Placement {
  std::span<const std::string_view> pattern;
  int x, y;
};

// The surface the destroyer sails on, one period of its swell (our own).
constexpr std::string_view kWaves[] = {
    " 11 ",
    "1  1",
};

// One layout of the scene: the destroyer with its keel on the last row of
// sky, a depth charge on its way down from the stern, a submarine below.
struct Layout {
  int cells;     // the grid is cells x cells
  int shrink;    // pattern pixels per cell, each way
  int seaTop;    // the first row of sea
  bool waves;    // the swell along the surface
  Placement ship, charge, sub;
};

constexpr Layout kLarge{32, 1, 11, true,
                        {game::kShipPattern, 2, 3},
                        {game::kChargeAPattern, 18, 14},
                        {game::kSubPattern, 1, 23}};
constexpr Layout kSmall{16, 2, 6, false,
                        {game::kShipPattern, 1, 2},
                        {game::kChargeAPattern, 9, 7},
                        {game::kSubPattern, 0, 11}};

// A pattern's "1"s become sprite cells; a cell is lit when any of the
// pattern pixels it covers is.
void Stamp(Cells& cells, const Placement& at, int shrink) {
  for (std::size_t r = 0; r < at.pattern.size(); ++r) {
    for (std::size_t c = 0; c < at.pattern[r].size(); ++c) {
      if (at.pattern[r][c] == '1') {
        cells[at.y + r / shrink][at.x + c / shrink] = Ink::kSprite;
      }
    }
  }
}

Cells Scene(const Layout& layout) {
  Cells cells{};
  for (int y = 0; y < layout.cells; ++y) {
    for (int x = 0; x < layout.cells; ++x) {
      cells[y][x] = y < layout.seaTop ? Ink::kSky : Ink::kSea;
    }
  }
  if (layout.waves) {
    for (int x = 0; x < layout.cells; x += 4) {
      Stamp(cells, {kWaves, x, layout.seaTop - 1}, 1);
    }
  }
  Stamp(cells, layout.ship, layout.shrink);
  Stamp(cells, layout.charge, layout.shrink);
  Stamp(cells, layout.sub, layout.shrink);
  return cells;
}

// The tile's corners are cut in a two-step staircase (one step when small),
// each step one cell.
bool OutsideTile(int x, int y, int n, int step) {
  const int dx = std::min(x, n - 1 - x) / step;
  const int dy = std::min(y, n - 1 - y) / step;
  return dx + dy < (n >= kCells ? 2 : 1);
}

struct Rgba {
  std::uint8_t r, g, b, a;
};

constexpr Rgba Colour(Ink ink) {
  switch (ink) {
    case Ink::kSky: return {0x0a, 0x0e, 0x14, 0xff};
    case Ink::kSea: return {0x10, 0x2a, 0x48, 0xff};
    case Ink::kSprite: return {0xf4, 0xf4, 0xf0, 0xff};
    case Ink::kNone: break;
  }
  return {0, 0, 0, 0};
}

}  // namespace

host::RgbaPicture IconPicture(int size) {
  if (size < 8 || size > 1024) {
    throw std::invalid_argument("icon size out of range");
  }
  const Layout& layout = size >= kLarge.cells ? kLarge : kSmall;
  const int n = layout.cells;
  const Cells cells = Scene(layout);
  // Whole blocks only: a size that is not a multiple of the grid (48) keeps
  // the blocks whole and fills the rest with the tile's sky and sea.
  const int block = size / n;
  const int offset = (size - block * n) / 2;
  const int seaTop = offset + layout.seaTop * block;
  host::RgbaPicture picture{size, size, {}};
  picture.rgba.resize(static_cast<std::size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const int cx = x - offset;
      const int cy = y - offset;
      Ink ink = y < seaTop ? Ink::kSky : Ink::kSea;
      if (cx >= 0 && cx < block * n && cy >= 0 && cy < block * n) {
        ink = cells[cy / block][cx / block];
      }
      if (OutsideTile(x, y, size, block)) {
        ink = Ink::kNone;
      }
      const Rgba c = Colour(ink);
      std::uint8_t* p = &picture.rgba[(static_cast<std::size_t>(y) * size + x) * 4];
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      p[3] = c.a;
    }
  }
  return picture;
}

std::string IconSvg() {
  const Cells cells = Scene(kLarge);
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
      "viewBox=\"0 0 32 32\" shape-rendering=\"crispEdges\">\n";
  // One path a colour, one subpath a run of equal cells along a row.
  for (const Ink ink : {Ink::kSky, Ink::kSea, Ink::kSprite}) {
    const Rgba c = Colour(ink);
    char fill[8];
    std::snprintf(fill, sizeof fill, "#%02x%02x%02x", c.r, c.g, c.b);
    svg += "  <path fill=\"" + std::string(fill) + "\" d=\"";
    for (int y = 0; y < kCells; ++y) {
      for (int x = 0; x < kCells;) {
        if (cells[y][x] != ink || OutsideTile(x, y, kCells, 1)) {
          ++x;
          continue;
        }
        int end = x;
        while (end < kCells && cells[y][end] == ink && !OutsideTile(end, y, kCells, 1)) ++end;
        svg += "M" + std::to_string(x) + " " + std::to_string(y) + "h" +
               std::to_string(end - x) + "v1h-" + std::to_string(end - x) + "z";
        x = end;
      }
    }
    svg += "\"/>\n";
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace kelvomar::app
