// The main loop at full speed, headless with the trace off: idle, with no
// charge ever dropped, and loaded, with F10 pressed every 40 check points so
// that all eight charge slots stay in flight and submarines sink as they are
// hit, explosions included. Reports frames per second and the heap
// allocations made while the loop runs (counted by replacing the global
// operator new in this program).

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
// Check points between F10 presses when loaded: several per frame, so a slot
// is filled again in the frame its charge reaches the bottom. 0: none.
constexpr std::uint64_t kLoadedPressEvery = 40;
constexpr std::uint64_t kIdlePressEvery = 0;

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

// A game at sea with F10 pressed every pressEvery check points of its main
// loop (never for 0).
struct Sea {
  Sea(std::uint64_t setUp, std::uint64_t pressEvery, std::FILE* trace = nullptr) {
    kelvomar::platform::PcOptions options;
    options.host = &host;
    options.trace = trace;
    options.until = setUp + kLoopCheckPoints;
    for (std::uint64_t at = setUp + 1; pressEvery != 0 && at < options.until; at += pressEvery) {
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
// that moment the charges in flight are counted too, and every put of a
// charge's image on the way.
struct FrameCount {
  std::uint64_t frames = 0;
  std::uint64_t chargeSlotsInFlight = 0;
  std::uint64_t chargePuts = 0;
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
      if (!self.inPlay) continue;
      if (line.ends_with(" KeyTrapOn 10")) {
        ++self.frames;
        for (int k = 1; k <= 8; ++k) self.chargeSlotsInFlight += self.game->chargeX[k] != 0;
      } else if (line.find(" PutImageXor imgCharge") != std::string_view::npos) {
        ++self.chargePuts;
      }
    }
    self.partial.erase(0, start);
    return static_cast<ssize_t>(size);
  }
};

FrameCount CountFrames(std::uint64_t setUp, std::uint64_t pressEvery) {
  FrameCount count;
  std::FILE* trace = fopencookie(&count, "w", {nullptr, &FrameCount::Write, nullptr, nullptr});
  {
    Sea sea(setUp, pressEvery, trace);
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

void RunMainLoop(benchmark::State& state, std::uint64_t pressEvery) {
  const std::uint64_t setUp = SetUpCheckPoints();
  const FrameCount counted = CountFrames(setUp, pressEvery);
  std::uint64_t frames = 0;
  std::uint64_t allocations = 0;
  std::uint64_t setUpAllocations = 0;  // shows that the counting new is the one in use
  for (auto _ : state) {
    state.PauseTiming();
    const std::uint64_t beforeSetUp = gAllocations.load();
    auto sea = std::make_unique<Sea>(setUp, pressEvery);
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
  state.counters["charge_puts_per_frame"] =
      static_cast<double>(counted.chargePuts) / static_cast<double>(counted.frames);
  state.counters["frames_per_run"] = static_cast<double>(counted.frames);
}

void BM_MainLoopIdle(benchmark::State& state) { RunMainLoop(state, kIdlePressEvery); }
BENCHMARK(BM_MainLoopIdle)->Unit(benchmark::kMillisecond);

void BM_MainLoopLoaded(benchmark::State& state) { RunMainLoop(state, kLoadedPressEvery); }
BENCHMARK(BM_MainLoopLoaded)->Unit(benchmark::kMillisecond);

}  // namespace
