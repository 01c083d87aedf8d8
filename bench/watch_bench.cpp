// Watching a 30-minute loaded game (F10 every 40 check points, ended by F5):
// how long a seek takes, from the command to the page shown (the game run
// again from its start, unseen, to the moment), and how many pictures a
// second the window gets while a key held down seeks on and on through the
// whole game. The game's one unseen run before watching starts, its
// length's price, is measured too.

#include <benchmark/benchmark.h>

#include <deque>

#include "app/watch_game.h"
#include "host/steady_clock.h"

namespace {

using kelvomar::host::HostEvent;
using kelvomar::host::WatchCommand;
using kelvomar::platform::PcKey;
using Kind = WatchCommand::Kind;

constexpr std::uint64_t kPlayEnds = 1'726'000;  // about 30 minutes of play

const kelvomar::recording::GamePresses& ThirtyMinutes() {
  static const kelvomar::recording::GamePresses game = [] {
    kelvomar::recording::GamePresses g;
    g.presses.push_back({1, PcKey::Character('n')});
    for (std::uint64_t at = 3'000; at < kPlayEnds; at += 40) {
      g.presses.push_back({at, PcKey::Function(10)});
    }
    g.presses.push_back({kPlayEnds, PcKey::Function(5)});
    g.playedTo = kPlayEnds;
    return g;
  }();
  return game;
}

// The watcher's commands, one at a time: each waits until the page that the
// one before asked for has been shown. None left: the window closes.
struct Commands final : kelvomar::host::EventSource {
  std::deque<WatchCommand> script;
  int presents = 0;
  int taken = 0;  // presents seen when the last command was taken
  bool Poll(HostEvent& event) override {
    if (script.empty() || presents == taken) return false;
    return Take(event);
  }
  bool Wait(HostEvent& event, int) override {
    if (script.empty()) {
      event = {HostEvent::Kind::kQuit, {}, false};
      return true;
    }
    return Take(event);
  }
  bool Take(HostEvent& event) {
    event = {HostEvent::Kind::kWatch, {}, false, 0, script.front()};
    script.pop_front();
    taken = presents;
    return true;
  }
};

struct CountingDisplay final : kelvomar::host::Display {
  explicit CountingDisplay(Commands& c) : commands(c) {}
  void Present(const kelvomar::platform::Page&, bool) override { ++commands.presents; }
  void ToggleFullscreen() override {}
  double RefreshHz() const override { return 60; }
  void SavePicture(const kelvomar::platform::Page&, std::uint64_t) override {}
  Commands& commands;
};

struct Watcher final : kelvomar::host::Backend {
  kelvomar::host::EventSource& events() override { return commands; }
  kelvomar::host::Display& display() override { return display_; }
  kelvomar::host::Speaker& speaker() override { return speaker_; }
  kelvomar::host::Clock& clock() override { return clock_; }
  Commands commands;
  CountingDisplay display_{commands};
  kelvomar::host::SilentSpeaker speaker_;
  kelvomar::host::SteadyClock clock_;
};

// Watches with commands after a pause at the start, and gives the presents
// they brought.
int WatchWith(const kelvomar::host::GameTimeline& timeline, std::deque<WatchCommand> commands) {
  Watcher watcher;
  watcher.commands.script = std::move(commands);
  watcher.commands.script.push_front({Kind::kPauseOrPlay, 0});
  kelvomar::host::Watching watching(timeline);
  kelvomar::app::WatchAndPlay(ThirtyMinutes(), watching, watcher, "", stdout, stderr);
  return watcher.commands.presents;
}

void BM_LengthOfPlay(benchmark::State& state) {
  std::uint64_t lengthUs = 0;
  for (auto _ : state) {
    lengthUs = kelvomar::app::MeasureGame(ThirtyMinutes()).lengthUs;
  }
  state.counters["play_minutes"] = static_cast<double>(lengthUs) / 60e6;
}
BENCHMARK(BM_LengthOfPlay)->Unit(benchmark::kMillisecond)->UseRealTime();

// One seek, paused, to a tenth, the half or the end of the game: the later,
// the longer the run again from the start. Each iteration starts watching
// anew (a run to the first check point) and seeks once.
void BM_SeekTo(benchmark::State& state) {
  const kelvomar::host::GameTimeline timeline = kelvomar::app::MeasureGame(ThirtyMinutes());
  const auto at = static_cast<std::int64_t>(timeline.lengthUs) * state.range(0) / 100;
  for (auto _ : state) {
    benchmark::DoNotOptimize(WatchWith(timeline, {{Kind::kSeekTo, at}}));
  }
  state.counters["play_minutes"] = static_cast<double>(at) / 60e6;
}
BENCHMARK(BM_SeekTo)->Arg(10)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

// A held key seeks 5 s at a time through the whole game, back from its end
// or forth from its start; every step shows its page before the next.
void SeekThrough(benchmark::State& state, std::int64_t stepUs) {
  const kelvomar::host::GameTimeline timeline = kelvomar::app::MeasureGame(ThirtyMinutes());
  const auto steps = static_cast<int>(timeline.lengthUs / 5'000'000);
  std::deque<WatchCommand> commands;
  if (stepUs < 0) commands.push_back({Kind::kSeekToEnd, 0});
  for (int i = 0; i < steps; ++i) commands.push_back({Kind::kSeekBy, stepUs});
  double pictures = 0;
  for (auto _ : state) {
    pictures += WatchWith(timeline, commands);
  }
  state.counters["pictures_per_s"] = benchmark::Counter(pictures, benchmark::Counter::kIsRate);
  state.counters["seeks_per_run"] = steps;
}
void BM_SeekBackContinuously(benchmark::State& state) { SeekThrough(state, -5'000'000); }
BENCHMARK(BM_SeekBackContinuously)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
void BM_SeekForthContinuously(benchmark::State& state) { SeekThrough(state, 5'000'000); }
BENCHMARK(BM_SeekForthContinuously)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
