// Depth charges: the launch into the first free slot, the path through the
// air and down through the water, and the bottom test.

#include <gtest/gtest.h>

#include <vector>

#include "tests/sea_game.h"

namespace kelvomar {
namespace {

using tests::ImageAt;
using tests::SeaGame;

TEST(DropCharge, TakesTheFirstFreeSlotFromTheDestroyersMiddle) {
  SeaGame sea;
  game::Game& g = sea.game;
  g.shipX = 300;
  for (int k = 1; k <= 3; ++k) g.DropCharge();
  EXPECT_EQ(g.chargeX[3], 318);
  g.chargeX[2] = 0;  // slot 2 freed
  g.shipX = 200;
  g.DropCharge();
  EXPECT_EQ(g.chargeX[2], 218);
  EXPECT_EQ(g.chargeX[4], 0);
  EXPECT_EQ(g.chargeStage[2], 0);
  EXPECT_EQ(g.chargeY[2], 0);
}

TEST(DropCharge, DoesNothingWithAllEightSlotsInUse) {
  SeaGame sea;
  game::Game& g = sea.game;
  for (int k = 1; k <= 8; ++k) g.chargeX[k] = 100 + k;
  const auto before = g.chargeX;
  const platform::Page page = sea.pc->page();
  g.DropCharge();
  EXPECT_EQ(g.chargeX, before);
  EXPECT_EQ(sea.pc->page(), page);
}

// The path of a charge launched at x = X, one image per update: the arc
// through the air, the entry into the water, the sink 3 pixels at a time
// with the two images alternating, and the last image at y = 185 that goes
// again within its own update.
std::vector<ImageAt> ExpectedPath(int X) {
  std::vector<ImageAt> path = {
      {"imgChargeA", X, 5},       {"imgChargeA", X + 3, 3},   {"imgChargeA", X + 6, 1},
      {"imgChargeB", X + 9, 4},   {"imgChargeB", X + 12, 9},  {"imgChargeB", X + 15, 13},
      {"imgChargeB", X + 18, 17}, {"imgChargeA", X + 18, 20},
  };
  for (int y = 23; y <= 185; y += 3) {
    path.push_back({(y - 23) % 6 == 0 ? "imgChargeB" : "imgChargeA", X + 18, y});
  }
  return path;
}

TEST(UpdateCharges, CarriesAChargeAlongItsPathAndFreesTheSlotBelow185) {
  SeaGame sea;
  game::Game& g = sea.game;
  const platform::Page before = sea.pc->page();
  g.shipX = 100;
  g.DropCharge();

  const std::vector<ImageAt> path = ExpectedPath(118);
  ASSERT_EQ(path.size(), 63u);
  for (int update = 1; update <= 63; ++update) {
    g.UpdateCharges();
    if (update < 63) {
      SCOPED_TRACE(update);
      ASSERT_NE(g.chargeX[1], 0);
      EXPECT_EQ(g.chargeY[1], update < 8 ? 0 : 23 + 3 * (update - 8));
    }
  }
  // The update that brought chargeY to exactly 185 kept the slot; the next freed it.
  EXPECT_EQ(g.chargeX[1], 0);
  EXPECT_EQ(g.chargeY[1], 0);
  EXPECT_EQ(g.chargeStage[1], 0);

  // Each update erases the previous image and draws the next; the last one
  // is erased again at once.
  std::vector<ImageAt> expected = {path[0]};
  for (std::size_t n = 1; n < path.size(); ++n) {
    expected.push_back(path[n - 1]);
    expected.push_back(path[n]);
  }
  expected.push_back(path.back());
  EXPECT_EQ(sea.Images("imgCharge"), expected);
  EXPECT_EQ(sea.pc->page(), before);
}

}  // namespace
}  // namespace kelvomar
