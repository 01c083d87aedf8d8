#pragma once
// Watching a game in play from outside: the trace as it is written, and the
// page compared with the static playfield once every image that the game
// state says is drawn has been erased again.

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "game/game.h"
#include "platform/pc.h"
#include "platform/screen.h"
#include "tests/charge_path.h"

namespace kelvomar::tests {

using platform::Screen;

// A trace file that hands every complete line to a callback as it is written.
class TraceTap {
 public:
  explicit TraceTap(std::function<void(std::string_view)> onLine) : onLine_(std::move(onLine)) {
    file_ = fopencookie(this, "w", {nullptr, &TraceTap::Write, nullptr, nullptr});
    std::setvbuf(file_, nullptr, _IOLBF, 4096);
  }
  ~TraceTap() { std::fclose(file_); }
  TraceTap(const TraceTap&) = delete;
  TraceTap& operator=(const TraceTap&) = delete;
  std::FILE* file() const { return file_; }

 private:
  static ssize_t Write(void* cookie, const char* data, std::size_t size) {
    auto& tap = *static_cast<TraceTap*>(cookie);
    tap.partial_.append(data, size);
    std::size_t start = 0;
    for (std::size_t end; (end = tap.partial_.find('\n', start)) != std::string::npos;
         start = end + 1) {
      tap.onLine_(std::string_view(tap.partial_).substr(start, end - start));
    }
    tap.partial_.erase(0, start);
    return static_cast<ssize_t>(size);
  }

  std::function<void(std::string_view)> onLine_;
  std::FILE* file_ = nullptr;
  std::string partial_;
};

// Ends the program (as a closed window does) once the test has seen enough.
class EndOnRequest final : public platform::Host {
 public:
  bool end = false;
  platform::SyncResult Sync(std::uint64_t nowUs, const platform::Page&,
                            platform::PressSink&) override {
    return {nowUs + 20'000, end};
  }
  void StartTone(std::uint64_t, int, std::uint64_t) override {}
  void SilenceTone(std::uint64_t) override {}
};

// Where a charge's image stands between two updates, from its state and the
// path as the player sees it (not from the game's stage table). A charge
// just launched has no image yet.
inline std::optional<ImageAt> StandingCharge(const game::Game& g, int k) {
  if (g.chargeX[k] == 0 || g.chargeStage[k] == game::kStageLaunched) return std::nullopt;
  const bool inWater = g.chargeY[k] != 0;
  const int update = inWater ? kFirstWaterUpdate +
                                   (g.chargeY[k] - kChargeYBelowTop - kWaterTopY) / kSinkPerUpdate
                             : g.chargeStage[k];
  const bool onItsFall = update >= static_cast<int>(kChargeArc.size());
  return ChargeAfterUpdate(update, g.chargeX[k] - (onItsFall ? kFallDx : 0));
}

// Erases from the screen every image the game state says is drawn.
inline void EraseWhatTheStateSaysIsDrawn(const game::Game& g, bool shipDrawn, Screen& screen) {
  if (shipDrawn) screen.PutXor(g.shipX + g.shipSpeed, game::kShipY, g.imgShip);
  for (int i = 1; i <= game::kSubs; ++i) {
    const int x = g.subNew[i] == 1 ? g.subX[i] : g.subX[i] - g.subStep[i];
    screen.PutXor(x, g.subY[i], g.imgSub);
  }
  for (int k = 1; k <= game::kSlots; ++k) {
    if (const std::optional<ImageAt> at = StandingCharge(g, k)) {
      screen.PutXor(at->x, at->y, at->image == "imgChargeA" ? g.imgChargeA : g.imgChargeB);
    }
  }
}

// The static playfield's status line with the game's current numbers.
inline void WriteStatusNumbers(const game::Game& g, Screen& screen) {
  char text[platform::kUsingLimit];
  const auto print = [&](int column, int length) {
    screen.Locate(game::kStatusRow, column);
    screen.Print({text, static_cast<std::size_t>(length)});
  };
  print(game::kSubsColumn, platform::FormatUsing(g.numberFormat, g.subsSunk, text));
  print(game::kScoreColumn, platform::FormatUsing(g.numberFormat, g.score, text));
  print(game::kSpeedColumn, platform::FormatNumber(game::kKnotsPerStep * g.shipSpeed, text));
}

inline std::uint64_t SeedForThisRun() {
  if (const char* fixed = std::getenv("KELVOMAR_SEED")) return std::strtoull(fixed, nullptr, 10);
  return std::random_device{}();
}

// The static playfield of every game: the status line, the waves and the sea
// floor, as a fresh set-up leaves them once its four submarines are erased.
inline Screen StaticPlayfield() {
  static const Screen statics = [] {
    platform::SilentHost host;
    platform::PcOptions options;
    options.host = &host;
    platform::Pc pc(std::move(options));
    game::Game g(pc);
    g.StartUp();
    g.BuildSprites();
    g.SetUpPlayfield();
    Screen screen = pc.screen();
    for (int i = 1; i <= game::kSubs; ++i) screen.PutXor(g.subX[i], g.subY[i], g.imgSub);
    return screen;
  }();
  return statics;
}

}  // namespace kelvomar::tests
