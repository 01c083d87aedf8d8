// The main loop at full speed: headless, trace off, F10 pressed so often that
// all eight charge slots stay in flight, submarines sinking as they are hit.
// Reports frames per second and the heap allocations made while the loop
// runs (counted by replacing the global operator new in this program).

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

#include "game/game.h"
#include "platform/pc.h"

namespace {

std::atomic<std::uint64_t> gAllocations{0};

}  // namespace

// Every allocation of this program is counted; the memory itself comes from
// malloc and goes back to free, which GCC takes for a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using kelvomar::game::Game;
using kelvomar::platform::PcKey;
using kelvomar::platform::ReplayPress;

constexpr std::uint64_t kLoopCheckPoints = 2'000'000;
// Check points between F10 presses: about two per frame, enough to fill a
// slot again within a frame or two of its charge reaching the bottom.
constexpr std::uint64_t kPressEvery = 100;

// Check points from program start to the end of the playfield set-up, with
// the title skipped.
std::uint64_t SetUpCheckPoints() {
  kelvomar::platform::SilentHost host;
  kelvomar::platform::PcOptions options;
  options.host = &host;
  kelvomar::platform::Pc pc(std::move(options));
  Game game(pc);
  game.StartUp();
  game.BuildSprites();
  game.SetUpPlayfield();
  return pc.checkPoints();
}

// A game at sea with F10 pressed every few check points of its main loop.
struct Sea {
  explicit Sea(std::uint64_t setUp, std::FILE* trace = nullptr) {
    kelvomar::platform::PcOptions options;
    options.host = &host;
    options.trace = trace;
    options.until = setUp + kLoopCheckPoints;
    for (std::uint64_t at = setUp + 1; at < options.until; at += kPressEvery) {
      options.replay.push_back({at, PcKey::Function(10)});
    }
    pc = std::make_unique<kelvomar::platform::Pc>(std::move(options));
    game = std::make_unique<Game>(*pc);
    game->StartUp();
    game->BuildSprites();
    game->SetUpPlayfield();
  }
  void RunLoop() {
    try {
      game->MainLoop();
    } catch (const kelvomar::platform::RunLimitReached&) {
    }
  }
  kelvomar::platform::SilentHost host;
  std::unique_ptr<kelvomar::platform::Pc> pc;
  std::unique_ptr<Game> game;
};

// The run is deterministic, so one traced run tells how many frames the
// untraced runs make: a frame ends where it turns the F10 trap on again. At
// that moment the charges in flight are counted too.
struct FrameCount {
  std::uint64_t frames = 0;
  std::uint64_t chargeSlotsInFlight = 0;
  bool inPlay = false;
  const Game* game = nullptr;
  std::string partial;

  static ssize_t Write(void* cookie, const char* data, std::size_t size) {
    auto& self = *static_cast<FrameCount*>(cookie);
    self.partial.append(data, size);
    std::size_t start = 0;
    for (std::size_t end; (end = self.partial.find('\n', start)) != std::string::npos;
         start = end + 1) {
      const std::string_view line = std::string_view(self.partial).substr(start, end - start);
      if (self.inPlay && line.ends_with(" KeyTrapOn 10")) {
        ++self.frames;
        for (int k = 1; k <= 8; ++k) self.chargeSlotsInFlight += self.game->chargeX[k] != 0;
      }
    }
    self.partial.erase(0, start);
    return static_cast<ssize_t>(size);
  }
};

FrameCount CountFrames(std::uint64_t setUp) {
  FrameCount count;
  std::FILE* trace = fopencookie(&count, "w", {nullptr, &FrameCount::Write, nullptr, nullptr});
  {
    Sea sea(setUp, trace);
    count.game = sea.game.get();
    std::fflush(trace);
    count.inPlay = true;
    sea.RunLoop();
    std::fflush(trace);
    count.inPlay = false;
  }
  std::fclose(trace);
  return count;
}

void BM_MainLoopEightChargesInFlight(benchmark::State& state) {
  const std::uint64_t setUp = SetUpCheckPoints();
  const FrameCount counted = CountFrames(setUp);
  std::uint64_t frames = 0;
  std::uint64_t allocations = 0;
  std::uint64_t setUpAllocations = 0;  // shows that the counting new is the one in use
  for (auto _ : state) {
    state.PauseTiming();
    const std::uint64_t beforeSetUp = gAllocations.load();
    auto sea = std::make_unique<Sea>(setUp);
    const std::uint64_t before = gAllocations.load();
    setUpAllocations = before - beforeSetUp;
    state.ResumeTiming();
    sea->RunLoop();
    state.PauseTiming();
    allocations += gAllocations.load() - before;
    frames += counted.frames;
    benchmark::DoNotOptimize(sea->game->score);
    sea.reset();
    state.ResumeTiming();
  }
  using benchmark::Counter;
  state.counters["frames_per_s"] = Counter(static_cast<double>(frames), Counter::kIsRate);
  state.counters["allocations_in_frames"] = static_cast<double>(allocations);
  state.counters["allocations_in_set_up"] = static_cast<double>(setUpAllocations);
  state.counters["charges_in_flight"] =
      static_cast<double>(counted.chargeSlotsInFlight) / static_cast<double>(counted.frames);
  state.counters["frames_per_run"] = static_cast<double>(counted.frames);
}
BENCHMARK(BM_MainLoopEightChargesInFlight)->Unit(benchmark::kMillisecond);

}  // namespace
