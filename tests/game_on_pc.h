#pragma once
// A game on the test machine (an emulated PC on the silent host, its trace
// captured in memory): tests call the game's routines directly and look at
// the page, the state and the trace.

#include <ostream>

#include "game/game.h"
#include "tests/test_machine.h"
#include "tests/trace_lines.h"

namespace kelvomar::tests {

// A submarine's place: left x, depth (top y), pixels per frame.
struct Placement {
  int x, y, step;
  bool operator==(const Placement&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const Placement& p) {
  return out << "(" << p.x << ", " << p.y << ", step " << p.step << ")";
}

// The four submarines that every new game starts with, in their order.
inline constexpr Placement kFirstFour[] = {
    {167, 166, 1}, {81, 94, 3}, {254, 131, 2}, {22, 101, 3}};

struct GameOnPc : TestMachine {
  using TestMachine::TestMachine;
  game::Game game{*pc};
};

}  // namespace kelvomar::tests
