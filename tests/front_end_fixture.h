#pragma once
// A game on the emulated PC for the front-end tests: a host that records the
// tones with the virtual moment they start, a trace kept in memory and
// parsed into lines, and a way to run a stage until it returns, reaches its
// run limit or ends the program.

#include <string>
#include <vector>

#include "game/game.h"
#include "platform/host.h"
#include "platform/pc.h"
#include "tests/test_machine.h"
#include "tests/trace_lines.h"

namespace kelvomar::tests {

struct Tone {
  std::uint64_t startUs;
  int hz;
  std::uint64_t lengthUs;
};

// No window, no keys; remembers every tone and when it started.
class ToneHost final : public platform::Host {
 public:
  platform::SyncResult Sync(std::uint64_t, const platform::Page&, platform::PressSink&) override {
    return {};
  }
  void StartTone(std::uint64_t nowUs, int hz, std::uint64_t lengthUs) override {
    tones.push_back({nowUs, hz, lengthUs});
  }
  void SilenceTone(std::uint64_t) override {}

  const platform::Pc* pc = nullptr;
  std::vector<Tone> tones;
};

enum class Outcome { kReturned, kRunLimit, kProgramEnd };

// Fields in this order so that a test names only those it needs.
struct FrontEndOptions {
  std::uint64_t until = UINT64_MAX;
  platform::Costs costs = platform::kDefaultCosts;
  std::vector<platform::ReplayPress> replay{};
};

class FrontEnd {
 public:
  explicit FrontEnd(FrontEndOptions options = {})
      : pc({.host = &host,
            .trace = trace_.file(),
            .until = options.until,
            .replay = std::move(options.replay),
            .costs = options.costs}),
        game(pc) {
    host.pc = &pc;
  }
  FrontEnd(const FrontEnd&) = delete;
  FrontEnd& operator=(const FrontEnd&) = delete;

  // Runs stage (a callable taking the game) and says how it stopped.
  template <typename Stage>
  Outcome Play(Stage stage) {
    try {
      stage(game);
      return Outcome::kReturned;
    } catch (const platform::RunLimitReached&) {
      return Outcome::kRunLimit;
    } catch (const platform::ProgramEnd&) {
      return Outcome::kProgramEnd;
    }
  }

  std::vector<TraceLine> Trace() {
    std::vector<TraceLine> lines;
    for (const std::string& line : trace_.Lines()) lines.push_back(ParseTraceLine(line));
    return lines;
  }

  // The trace lines of the given operations only, as "OPERATION ARGS".
  std::vector<std::string> Operations(std::initializer_list<std::string_view> names) {
    std::vector<std::string> picked;
    for (const TraceLine& line : Trace()) {
      for (std::string_view name : names) {
        if (line.operation == name) {
          picked.push_back(line.args.empty() ? line.operation : line.operation + " " + line.args);
        }
      }
    }
    return picked;
  }

 private:
  TraceCapture trace_;

 public:
  ToneHost host;
  platform::Pc pc;
  game::Game game;
};

inline auto StartAndTitle = [](game::Game& g) {
  g.StartUp();
  g.TitleScreen();
};

}  // namespace kelvomar::tests
