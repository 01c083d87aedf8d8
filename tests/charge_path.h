#pragma once
// The path of a depth charge as the player sees it, written out from the
// picture and not from the game's stage table, so that a slip in the table
// shows: where its image stands after each update, for a charge launched at
// x = X (the destroyer's middle).
//   - Updates 1..7: the arc through the air, y from the top of the page. The
//     charge's x stays X until update 7, which moves it to the line of its
//     fall, X + 18.
//   - From update 8 on: in the water on that line, the image's top at y = 20
//     and then 3 lower each update, the two images in turn, A first.
//     chargeY is 3 below the image's top.

#include <array>
#include <string_view>

#include "tests/sea_game.h"

namespace kelvomar::tests {

struct ArcPoint {
  std::string_view image;
  int dx;  // from the launch x
  int y;
};
inline constexpr std::array<ArcPoint, 7> kChargeArc{{
    {"imgChargeA", 0, 5},
    {"imgChargeA", 3, 3},
    {"imgChargeA", 6, 1},
    {"imgChargeB", 9, 4},
    {"imgChargeB", 12, 9},
    {"imgChargeB", 15, 13},
    {"imgChargeB", 18, 17},
}};
inline constexpr int kFallDx = 18;
inline constexpr int kFirstWaterUpdate = 8;
inline constexpr int kWaterTopY = 20;
inline constexpr int kSinkPerUpdate = 3;
inline constexpr int kChargeYBelowTop = 3;

// Where the image stands after update n (from 1) of a charge launched at x.
inline ImageAt ChargeAfterUpdate(int n, int launchX) {
  if (n < kFirstWaterUpdate) {
    const ArcPoint& at = kChargeArc[static_cast<std::size_t>(n - 1)];
    return {std::string(at.image), launchX + at.dx, at.y};
  }
  const int inWater = n - kFirstWaterUpdate;
  return {inWater % 2 == 0 ? "imgChargeA" : "imgChargeB", launchX + kFallDx,
          kWaterTopY + kSinkPerUpdate * inWater};
}

}  // namespace kelvomar::tests
