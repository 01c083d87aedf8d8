#pragma once
// A game on an emulated PC with a silent host, its trace captured in memory:
// tests call the game's routines directly and look at the page, the state
// and the trace.

#include "game/game.h"
#include "platform/host.h"
#include "platform/pc.h"
#include "tests/trace_capture.h"

namespace kelvomar::testing {

struct GameOnPc {
  TraceCapture trace;
  platform::SilentHost host;
  platform::Pc pc{Options()};
  game::Game game{pc};

 private:
  platform::PcOptions Options() {
    platform::PcOptions options;
    options.host = &host;
    options.trace = trace.file();
    return options;
  }
};

}  // namespace kelvomar::testing
