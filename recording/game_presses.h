#pragma once
// A game as its presses: all it takes to play it again, exactly.

#include <cstdint>
#include <vector>

#include "platform/replay.h"

namespace kelvomar::recording {

struct GamePresses {
  std::vector<platform::ReplayPress> presses;  // in check point order
  // The check point the game had run to when it was kept: at least the last
  // press's, more when the game went on without a press ("# at N" lines).
  std::uint64_t playedTo = 0;
  bool operator==(const GamePresses&) const = default;
};

}  // namespace kelvomar::recording
