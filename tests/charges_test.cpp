// Depth charges: the launch into the first free slot, the path through the
// air and down through the water, and the bottom test.

#include <gtest/gtest.h>

#include <vector>

#include "tests/charge_path.h"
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

// The path of a charge launched at x = X, one image per update, down to the
// last image at y = 185, which goes again within its own update.
std::vector<ImageAt> ExpectedPath(int X) {
  std::vector<ImageAt> path;
  for (int n = 1; n <= 63; ++n) path.push_back(tests::ChargeAfterUpdate(n, X));
  EXPECT_EQ(path.back().y, 185);
  return path;
}

TEST(UpdateCharges, CarriesAChargeAlongItsPathAndFreesTheSlotBelow185) {
  SeaGame sea;
  game::Game& g = sea.game;
  const platform::Page before = sea.pc->page();
  g.shipX = 100;
  g.DropCharge();

  const std::vector<ImageAt> path = ExpectedPath(118);
  for (int update = 1; update <= 63; ++update) {
    g.UpdateCharges();
    if (update < 63) {
      // The state as the play observer reads it: the x of the launch until
      // update 7, then of the fall; the stage counts the updates in the
      // air; chargeY is 0 in the air and 3 below the image's top in the water.
      SCOPED_TRACE(update);
      ASSERT_NE(g.chargeX[1], 0);
      EXPECT_EQ(g.chargeX[1], update < 7 ? 118 : 136);
      if (update < 8) {
        EXPECT_EQ(g.chargeStage[1], update);
      }
      EXPECT_EQ(g.chargeY[1], update < 8 ? 0 : path[static_cast<std::size_t>(update - 1)].y + 3);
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
