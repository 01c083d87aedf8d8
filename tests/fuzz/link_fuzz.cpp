// Fuzz target: the link reader. Whatever the text, reading it ends with
// either one line that says what is wrong (and no presses), or presses that
// a replay script can hold (check points from 1, never decreasing, every key
// one a script can name) and that pack into a link that reads back to the
// same game.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "recording/link.h"

using kelvomar::recording::GamePresses;

namespace {

void Check(std::string_view text) {
  GamePresses game;
  std::string error;
  if (!kelvomar::recording::ReadLink(text, game, error)) {
    if (error.empty() || error.find('\n') != std::string::npos || !(game == GamePresses{})) {
      std::abort();
    }
    return;
  }
  std::uint64_t previous = 1;
  for (const auto& press : game.presses) {
    char name[2];
    if (press.checkPoint < previous ||
        (!press.quit && kelvomar::platform::KeyName(press.key, name).empty())) {
      std::abort();
    }
    previous = press.checkPoint;
  }
  if (!game.presses.empty() && game.playedTo < game.presses.back().checkPoint) {
    std::abort();
  }
  GamePresses again;
  if (!kelvomar::recording::ReadLink("g=" + kelvomar::recording::LinkPayload(game), again, error) ||
      !(again == game)) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Check(text);
  // Most inputs are no link at all: try each as the packed part too.
  Check("g=1" + std::string(text));
  return 0;
}
