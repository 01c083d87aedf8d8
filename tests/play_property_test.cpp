// Property: whatever the player presses and whenever, every moving image is
// erased where it was drawn. At the boundaries of every frame, erasing from
// a copy of the page every image that the game state says is drawn (the
// destroyer, the submarines, the charges) leaves exactly the static
// playfield: the status line with the current numbers, the waves and the
// sea floor. One stray pixel fails it.
//
// The boundaries are found from outside the game, in the trace as it is
// written: step 6 of a frame turns the cursor-up trap on (the destroyer is
// erased, not yet redrawn) and step 17 turns the F10 trap on again (the
// frame's work is done, the destroyer stands where the next frame erases it).

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <sstream>
#include <string>

#include "game/game.h"
#include "tests/page_text.h"
#include "tests/sea_game.h"

namespace kelvomar {
namespace {

using platform::PcKey;
using platform::Screen;

constexpr int kFrames = 20'000;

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
  void StartTone(int, std::uint64_t) override {}
  void SilenceTone() override {}
};

// Where a charge's image stands between two updates, by its stage: x from
// chargeX; y from the top of the page in the air, from chargeY in the water.
struct StandingCharge {
  const platform::ImageBuffer game::GameState::*image;  // nullptr: nothing drawn
  int dx;
  int dy;
  bool fromChargeY;
};
constexpr StandingCharge kStanding[10] = {
    {nullptr, 0, 0, false},
    {&game::GameState::imgChargeA, 0, 5, false},
    {&game::GameState::imgChargeA, 3, 3, false},
    {&game::GameState::imgChargeA, 6, 1, false},
    {&game::GameState::imgChargeB, 9, 4, false},
    {&game::GameState::imgChargeB, 12, 9, false},
    {&game::GameState::imgChargeB, 15, 13, false},
    {&game::GameState::imgChargeB, 0, 17, false},
    {&game::GameState::imgChargeA, 0, -3, true},
    {&game::GameState::imgChargeB, 0, -3, true},
};

// Erases from the screen every image the game state says is drawn.
void EraseWhatTheStateSaysIsDrawn(const game::Game& g, bool shipDrawn, Screen& screen) {
  if (shipDrawn) screen.PutXor(g.shipX + g.shipSpeed, 7, g.imgShip);
  for (int i = 1; i <= 4; ++i) {
    const int x = g.subNew[i] == 1 ? g.subX[i] : g.subX[i] - g.subStep[i];
    screen.PutXor(x, g.subY[i], g.imgSub);
  }
  for (int k = 1; k <= 8; ++k) {
    if (g.chargeX[k] == 0) continue;
    const StandingCharge& at = kStanding[g.chargeStage[k]];
    if (at.image == nullptr) continue;
    screen.PutXor(g.chargeX[k] + at.dx, (at.fromChargeY ? g.chargeY[k] : 0) + at.dy,
                  g.*at.image);
  }
}

// The static playfield's status line with the game's current numbers.
void WriteStatusNumbers(const game::Game& g, Screen& screen) {
  char text[16];
  screen.Locate(25, 8);
  screen.Print({text, static_cast<std::size_t>(platform::FormatUsing(g.numberFormat, g.subsSunk, text))});
  screen.Locate(25, 26);
  screen.Print({text, static_cast<std::size_t>(platform::FormatUsing(g.numberFormat, g.score, text))});
  screen.Locate(25, 66);
  screen.Print({text, static_cast<std::size_t>(platform::FormatNumber(3 * g.shipSpeed, text))});
}

std::uint64_t SeedForThisRun() {
  if (const char* fixed = std::getenv("KELVOMAR_SEED")) return std::strtoull(fixed, nullptr, 10);
  return std::random_device{}();
}

// F10, cursor up and cursor down at random check points, from the loop's start.
std::vector<platform::ReplayPress> RandomPresses(std::uint64_t seed, std::uint64_t until) {
  std::mt19937_64 random(seed);
  std::uniform_int_distribution<std::uint64_t> gap(1, 160);
  std::uniform_int_distribution<int> pick(0, 3);
  std::vector<platform::ReplayPress> presses;
  for (std::uint64_t at = gap(random); at < until; at += gap(random)) {
    const int k = pick(random);
    presses.push_back({at, k < 2 ? PcKey::Function(10) : k == 2 ? PcKey::Up() : PcKey::Down()});
  }
  return testing::AfterSetUp(std::move(presses));
}

TEST(PlayProperty, EveryImageIsErasedWhereItWasDrawn) {
  const std::uint64_t seed = SeedForThisRun();
  SCOPED_TRACE("seed " + std::to_string(seed) + " (set KELVOMAR_SEED to repeat)");

  EndOnRequest host;
  game::Game* g = nullptr;
  platform::Pc* pc = nullptr;
  Screen statics;
  bool inPlay = false;
  int frames = 0;
  std::string failure;

  auto check = [&](bool shipDrawn, std::string_view where) {
    Screen left = pc->screen();
    EraseWhatTheStateSaysIsDrawn(*g, shipDrawn, left);
    WriteStatusNumbers(*g, statics);
    if (left.page() == statics.page()) return;
    int stray = 0;
    int firstX = -1;
    int firstY = -1;
    for (int y = 0; y < platform::Page::kHeight; ++y) {
      for (int x = 0; x < platform::Page::kWidth; ++x) {
        if (left.page().Pixel(x, y) == statics.page().Pixel(x, y)) continue;
        if (stray++ == 0) {
          firstX = x;
          firstY = y;
        }
      }
    }
    std::ostringstream out;
    out << stray << " stray pixels, the first at (" << firstX << ", " << firstY << "), in frame "
        << frames << " at " << where << ", check point " << pc->checkPoints()
        << "; shipX " << g->shipX << ", shipSpeed " << g->shipSpeed << "\nrow 25 reads  \""
        << testing::RowText(left.page(), 25) << "\"\ninstead of    \""
        << testing::RowText(statics.page(), 25) << "\"";
    failure = out.str();
    host.end = true;
  };

  TraceTap tap([&](std::string_view line) {
    if (!inPlay || !failure.empty()) return;
    if (line.ends_with(" KeyTrapOn 11")) {
      check(false, "the opening of the speed window");
    } else if (line.ends_with(" KeyTrapOn 10")) {
      check(true, "the end of the frame");
      if (++frames >= kFrames) host.end = true;
    }
  });

  platform::PcOptions options;
  options.host = &host;
  options.trace = tap.file();
  options.replay = RandomPresses(seed, 200 * kFrames);
  platform::Pc machine(std::move(options));
  game::Game game(machine);
  pc = &machine;
  g = &game;

  game.StartUp();
  game.BuildSprites();
  game.SetUpPlayfield();
  statics = machine.screen();
  for (int i = 1; i <= 4; ++i) statics.PutXor(game.subX[i], game.subY[i], game.imgSub);

  inPlay = true;
  try {
    game.MainLoop();
  } catch (const platform::ProgramEnd&) {
  }
  inPlay = false;

  EXPECT_EQ(failure, "");
  EXPECT_GE(frames, kFrames);
  EXPECT_GT(game.subsSunk, 0) << "the presses should have sunk something";
}

}  // namespace
}  // namespace kelvomar
