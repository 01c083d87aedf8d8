#pragma once
// A game on the test machine (an emulated PC on the silent host, its trace
// captured in memory): tests call the game's routines directly and look at
// the page, the state and the trace.

#include "game/game.h"
#include "tests/test_machine.h"
#include "tests/trace_lines.h"

namespace kelvomar::tests {

struct GameOnPc : TestMachine {
  using TestMachine::TestMachine;
  game::Game game{*pc};
};

}  // namespace kelvomar::tests
