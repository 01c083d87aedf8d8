#pragma once
// Where a run tells what a kept game holds: every press as it is delivered,
// and now and then how far the game has run. The platform only reports;
// what is kept, where and how often is the listener's.

#include <cstdint>

#include "platform/replay.h"

namespace kelvomar::platform {

class PlayLog {
 public:
  // A press delivered at its check point, as a replay script writes it;
  // a host's request to end comes as "Quit".
  virtual void Delivered(const ReplayPress& press) = 0;
  // At every step of the host (and before the host is called): the game
  // has run checkPoint check points, to clockUs on the virtual clock.
  virtual void Reached(std::uint64_t checkPoint, std::uint64_t clockUs) = 0;

 protected:
  ~PlayLog() = default;
};

}  // namespace kelvomar::platform
