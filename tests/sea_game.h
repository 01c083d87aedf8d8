#pragma once
// A game put straight to sea: start-up, sprite building and playfield set-up
// run by the game's own routines (no title), then the main loop runs for a
// given number of check points. Key presses are given in check points
// counted from the loop's start, and the trace is read from there on.

#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/game_on_pc.h"

namespace kelvomar::tests {

// Check points from program start to the end of the playfield set-up when
// the title and the instructions are skipped; the same in every run.
inline std::uint64_t SetUpCheckPoints() {
  static const std::uint64_t count = [] {
    GameOnPc machine;
    machine.game.StartUp();
    machine.game.BuildSprites();
    machine.game.SetUpPlayfield();
    return machine.pc->checkPoints();
  }();
  return count;
}

inline std::vector<platform::ReplayPress> AfterSetUp(std::vector<platform::ReplayPress> presses) {
  for (auto& press : presses) press.checkPoint += SetUpCheckPoints();
  return presses;
}

// One image transfer read back from the trace.
struct ImageAt {
  std::string image;
  int x = 0;
  int y = 0;
  bool operator==(const ImageAt&) const = default;
};

inline ImageAt ParseImageAt(const TraceLine& line) {
  ImageAt at;
  std::istringstream in(line.args);
  in >> at.image >> at.x >> at.y;
  return at;
}

class SeaGame : public GameOnPc {
 public:
  static constexpr std::uint64_t kForever = std::uint64_t{1} << 40;

  explicit SeaGame(std::uint64_t loopCheckPoints = kForever,
                   std::vector<platform::ReplayPress> loopPresses = {})
      : GameOnPc(AfterSetUp(std::move(loopPresses)), SetUpCheckPoints() + loopCheckPoints) {
    game.StartUp();
    game.BuildSprites();
    game.SetUpPlayfield();
    setUpTraceLength_ = trace.Text().size();
  }

  // Runs the main loop until its check points are used up.
  void RunLoop() {
    try {
      game.MainLoop();
    } catch (const platform::RunLimitReached&) {
    }
  }

  // Trace lines written since the set-up ended.
  std::vector<TraceLine> Trace() {
    const std::string text = trace.Text();
    std::vector<TraceLine> lines;
    std::size_t start = setUpTraceLength_;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      lines.push_back(ParseTraceLine(text.substr(start, end - start)));
      start = end + 1;
    }
    return lines;
  }

  // The image transfers since the set-up whose image name starts with prefix.
  std::vector<ImageAt> Images(std::string_view prefix) {
    std::vector<ImageAt> found;
    for (const TraceLine& line : Trace()) {
      if (line.operation == "PutImageXor" && line.args.starts_with(prefix)) {
        found.push_back(ParseImageAt(line));
      }
    }
    return found;
  }

  // Check point numbers of the lines "OPERATION ARGS" since the set-up.
  std::vector<std::uint64_t> CheckPointsOf(std::string_view operation, std::string_view args) {
    std::vector<std::uint64_t> found;
    for (const TraceLine& line : Trace()) {
      if (line.operation == operation && line.args == args) found.push_back(line.checkPoint);
    }
    return found;
  }

  // A check point number of this run as counted from the loop's start.
  static std::uint64_t FromLoopStart(std::uint64_t checkPoint) {
    return checkPoint - SetUpCheckPoints();
  }

 private:
  std::size_t setUpTraceLength_ = 0;
};

}  // namespace kelvomar::tests
