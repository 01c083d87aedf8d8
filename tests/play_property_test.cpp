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

#include <random>
#include <sstream>
#include <string>

#include "game/game.h"
#include "tests/page_text.h"
#include "tests/play_observer.h"
#include "tests/sea_game.h"

namespace kelvomar {
namespace {

using platform::PcKey;
using platform::Screen;
using tests::EndOnRequest;
using tests::EraseWhatTheStateSaysIsDrawn;
using tests::SeedForThisRun;
using tests::StaticPlayfield;
using tests::TraceTap;
using tests::WriteStatusNumbers;

constexpr int kFrames = 20'000;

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
  return tests::AfterSetUp(std::move(presses));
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
        << tests::RowText(left.page(), game::kStatusRow) << "\"\ninstead of    \""
        << tests::RowText(statics.page(), game::kStatusRow) << "\"";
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
  statics = StaticPlayfield();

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
