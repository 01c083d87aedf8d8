// Games as their presses: how long --verify takes for a 30-minute game, and
// how long a link is for a game of 300 presses.
//
//   Verify30MinuteGame   the whole of --verify's work after reading the
//                        file: a loaded game (the title answered, then F10
//                        every 40 check points, the speed changed now and
//                        then) played unseen to 30 minutes of play
//   LinkOf300Presses     the characters after "#g=" (counter "chars") for
//                        300 presses: loaded play as the golden fixture
//                        presses, and a game at a player's pace (a press
//                        every 0.2 to 3 seconds of play, mostly F10)

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "game/game.h"
#include "platform/pc.h"
#include "recording/link.h"
#include "recording/play_to_end.h"

namespace {

using kelvomar::platform::PcKey;
using kelvomar::platform::ReplayPress;
using kelvomar::recording::GamePresses;

constexpr std::uint64_t kThirtyMinutesUs = 30ull * 60 * 1'000'000;
// Where play starts when N is pressed at check point 1.
constexpr std::uint64_t kPlayStarts = 1560;

// F10 every 40 check points from the start of play, Up or Down every 500.
std::vector<ReplayPress> LoadedPresses(std::uint64_t until) {
  std::vector<ReplayPress> presses = {{1, PcKey::Character('N')}};
  for (std::uint64_t at = kPlayStarts; at < until; at += 40) {
    presses.push_back({at, PcKey::Function(10)});
    if (at % 500 == 0) presses.push_back({at, at % 1000 == 0 ? PcKey::Up() : PcKey::Down()});
  }
  return presses;
}

// The check point at which a game reaches a moment of play.
class StopAt final : public kelvomar::platform::Host {
 public:
  explicit StopAt(std::uint64_t us) : us_(us) {}
  kelvomar::platform::SyncResult Sync(std::uint64_t nowUs, const kelvomar::platform::Page&,
                                      kelvomar::platform::PressSink&) override {
    if (nowUs >= us_) throw kelvomar::platform::RunLimitReached{};
    return {us_, false};
  }
  void StartTone(std::uint64_t, int, std::uint64_t) override {}
  void SilenceTone(std::uint64_t) override {}

 private:
  std::uint64_t us_;
};

GamePresses ThirtyMinutesOfLoadedPlay() {
  const std::vector<ReplayPress> presses = LoadedPresses(100'000'000);
  StopAt stop(kThirtyMinutesUs);
  kelvomar::platform::PcOptions options;
  options.host = &stop;
  options.replay = presses;
  auto pc = std::make_unique<kelvomar::platform::Pc>(std::move(options));
  auto game = std::make_unique<kelvomar::game::Game>(*pc);
  try {
    game->Run();
  } catch (const kelvomar::platform::RunLimitReached&) {
  }
  const std::uint64_t to = pc->checkPoints();
  return {LoadedPresses(to + 1), to};
}

void Verify30MinuteGame(benchmark::State& state) {
  const GamePresses game = ThirtyMinutesOfLoadedPlay();
  kelvomar::recording::Summary summary;
  for (auto _ : state) {
    summary = kelvomar::recording::PlayToEnd(game);
    benchmark::DoNotOptimize(summary);
  }
  state.counters["presses"] = static_cast<double>(game.presses.size());
  state.counters["checkpoints"] = static_cast<double>(summary.checkPoints);
  state.counters["virtual_s"] = static_cast<double>(summary.clockUs) / 1e6;
  state.counters["score"] = summary.score;
}
BENCHMARK(Verify30MinuteGame)->Unit(benchmark::kMillisecond);

// Presses at a player's pace; play runs about 950 check points a second.
std::vector<ReplayPress> PlayersPresses(int count) {
  std::mt19937_64 random(18);
  std::uniform_int_distribution<std::uint64_t> gap(190, 2860);
  std::uniform_int_distribution<int> pick(0, 99);
  std::vector<ReplayPress> presses = {{200, PcKey::Character('n')}};
  std::uint64_t at = kPlayStarts;
  while (static_cast<int>(presses.size()) < count) {
    const int k = pick(random);
    presses.push_back({at, k < 70 ? PcKey::Function(10) : k < 85 ? PcKey::Up() : PcKey::Down()});
    at += gap(random);
  }
  return presses;
}

void LinkOf300Presses(benchmark::State& state) {
  GamePresses game;
  if (state.range(0) == 0) {
    game.presses = LoadedPresses(100'000'000);
    game.presses.resize(300);
  } else {
    game.presses = PlayersPresses(300);
  }
  game.playedTo = game.presses.back().checkPoint + 800;
  std::string payload;
  for (auto _ : state) {
    payload = kelvomar::recording::LinkPayload(game);
    benchmark::DoNotOptimize(payload);
  }
  state.counters["chars"] = static_cast<double>(payload.size());
  state.SetLabel(state.range(0) == 0 ? "loaded play" : "a player's pace");
}
BENCHMARK(LinkOf300Presses)->Arg(0)->Arg(1);

}  // namespace
