// Key storms over the whole program: many random replay scripts, seeded and
// reproducible, with keys of every kind at random check points through the
// title, the instruction pages, the sprite building and play, in single
// presses and in bursts like a held key. Whatever is pressed:
//   - the program ends only by F5 (within a few check points of the press)
//     or by the break key, and with no exception but the program's end;
//   - at every frame boundary of play the page, with every image the game
//     state holds erased, is exactly the static playfield with the current
//     numbers in their columns;
//   - the score is the sum of floor(2 x depth / 25) over the submarines that
//     sank, and the count is their number.
//
// KELVOMAR_SEED=N repeats a failing run; KELVOMAR_STORMS=N sets how many.

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "game/game.h"
#include "tests/page_text.h"
#include "tests/play_observer.h"

namespace kelvomar {
namespace {

using platform::PcKey;
using platform::ReplayPress;
using platform::Screen;
using tests::EraseWhatTheStateSaysIsDrawn;
using tests::StaticPlayfield;
using tests::TraceTap;
using tests::WriteStatusNumbers;

constexpr std::uint64_t kCheckPointsPerStorm = 150'000;

// Every key a player can give the game but F5, which comes apart and late.
std::vector<PcKey> StormKeys() {
  std::vector<PcKey> keys;
  for (const char* c = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-=.,/;'*"; *c;
       ++c) {
    keys.push_back(PcKey::Character(*c));
  }
  for (const char c : {'\r', '\x1b', '\b', '\t', ' '}) keys.push_back(PcKey::Character(c));
  for (int f = 1; f <= 10; ++f) {
    if (f != 5) keys.push_back(PcKey::Function(f));
  }
  for (const PcKey k : {PcKey::Up(), PcKey::Down(), PcKey::Left(), PcKey::Right()}) {
    keys.push_back(k);
  }
  return keys;
}

struct Storm {
  std::vector<ReplayPress> presses;
  std::optional<std::uint64_t> f5At;  // the first F5, if any
  std::string Script() const {
    std::ostringstream out;
    for (const auto& p : presses) {
      char buffer[2];
      out << p.checkPoint << ' ' << platform::KeyName(p.key, buffer) << '\n';
    }
    return out.str();
  }
};

// Random presses: mostly single keys a few hundred check points apart, the
// answers of the title among them, some bursts of one key repeated like a
// held key, now and then the break key, and in some storms F5 late.
Storm MakeStorm(std::uint64_t seed) {
  static const std::vector<PcKey> keys = StormKeys();
  std::mt19937_64 random(seed);
  const auto chance = [&](int percent) {
    return std::uniform_int_distribution<int>(0, 99)(random) < percent;
  };
  const auto between = [&](std::uint64_t lo, std::uint64_t hi) {
    return std::uniform_int_distribution<std::uint64_t>(lo, hi)(random);
  };
  Storm storm;
  for (std::uint64_t at = between(1, 3000); at < kCheckPointsPerStorm; at += between(1, 1500)) {
    PcKey key = keys[between(0, keys.size() - 1)];
    if (chance(8)) key = PcKey::Character("yYnN"[between(0, 3)]);
    if (chance(20)) key = PcKey::Function(10);
    if (chance(10)) key = chance(50) ? PcKey::Up() : PcKey::Down();
    if (chance(1)) key = PcKey::Break();
    if (chance(4)) {
      // A held key: a press every few check points for a while.
      const std::uint64_t end = std::min(at + between(100, 4000), kCheckPointsPerStorm);
      for (; at < end; at += between(1, 4)) storm.presses.push_back({at, key});
      continue;
    }
    storm.presses.push_back({at, key});
  }
  if (chance(30)) {
    const std::uint64_t at = between(kCheckPointsPerStorm / 2, kCheckPointsPerStorm - 100);
    storm.f5At = at;
    const auto it = std::upper_bound(storm.presses.begin(), storm.presses.end(), at,
                                     [](std::uint64_t a, const ReplayPress& p) {
                                       return a < p.checkPoint;
                                     });
    storm.presses.insert(it, {at, PcKey::Function(5)});
  }
  return storm;
}

struct StormResult {
  std::string failure;  // "" when every check held
  int frames = 0;       // frame boundaries checked
  int sunk = 0;
};

// What the run must have shown once it is over.
std::string CheckEnding(const Storm& storm, bool ended, std::uint64_t endedAt, bool breakPressed,
                        bool f5Dispatched) {
  if (!ended) {
    if (storm.f5At) return "F5 was pressed but the program did not end";
    return "";
  }
  if (storm.f5At && f5Dispatched) {
    if (endedAt > *storm.f5At + 10) {
      return "F5 pressed at " + std::to_string(*storm.f5At) + " ended the program only at " +
             std::to_string(endedAt);
    }
    return "";
  }
  if (breakPressed) return "";
  return "the program ended at " + std::to_string(endedAt) + " without F5 or the break key";
}

StormResult RunStorm(const Storm& storm) {
  StormResult result;
  platform::SilentHost host;
  game::Game* g = nullptr;
  platform::Pc* pc = nullptr;
  Screen statics = StaticPlayfield();
  bool inPlay = false;
  bool breakPressed = false;
  bool f5Dispatched = false;
  int expectedScore = 0;
  int expectedSunk = 0;
  int blastDraws = 0;
  // The page and the numbers at the end of the last whole frame.
  platform::Page lastFramePage;
  int lastCount = 0;
  int lastScore = 0;
  int lastSpeed = 0;

  const auto check = [&](bool shipDrawn) {
    if (!result.failure.empty()) return;
    ++result.frames;
    if (g->score != expectedScore || g->subsSunk != expectedSunk) {
      result.failure = "score " + std::to_string(g->score) + " and count " +
                       std::to_string(g->subsSunk) + " where the sinkings give " +
                       std::to_string(expectedScore) + " and " + std::to_string(expectedSunk);
      return;
    }
    Screen left = pc->screen();
    EraseWhatTheStateSaysIsDrawn(*g, shipDrawn, left);
    WriteStatusNumbers(*g, statics);
    if (left.page() != statics.page()) {
      result.failure = "stray pixels in frame " + std::to_string(result.frames) +
                       " at check point " + std::to_string(pc->checkPoints()) +
                       "; row 25 reads \"" + tests::RowText(left.page(), game::kStatusRow) + "\"";
    }
    if (shipDrawn) {
      lastFramePage = pc->page();
      lastCount = g->subsSunk;
      lastScore = g->score;
      lastSpeed = g->shipSpeed;
    }
  };

  TraceTap tap([&](std::string_view line) {
    const std::string_view op = line.substr(line.find(' ') + 1);
    if (op == "Press Break") breakPressed = true;
    if (op == "Dispatch 5") f5Dispatched = true;
    if (op.starts_with("PutImageXor imgShip")) inPlay = true;
    if (!inPlay) return;
    if (op.starts_with("PutImageXor imgBlast1 ") && blastDraws++ % 2 == 0) {
      // The first draw of an explosion stands where the submarine was hit.
      const int depth = std::stoi(std::string(op.substr(op.rfind(' ') + 1)));
      expectedScore += 2 * depth / 25;
      ++expectedSunk;
    } else if (op == "KeyTrapOn 11") {
      check(false);
    } else if (op == "KeyTrapOn 10") {
      check(true);
    }
  });

  platform::PcOptions options;
  options.host = &host;
  options.trace = tap.file();
  options.replay = storm.presses;
  options.until = kCheckPointsPerStorm;
  platform::Pc machine(std::move(options));
  game::Game game(machine);
  pc = &machine;
  g = &game;

  bool ended = false;
  try {
    game.Run();
  } catch (const platform::ProgramEnd&) {
    ended = true;
  } catch (const platform::RunLimitReached&) {
  } catch (const std::exception& e) {
    result.failure = std::string("the program failed: ") + e.what();
  }
  std::fflush(tap.file());
  if (result.failure.empty()) {
    result.failure = CheckEnding(storm, ended, machine.checkPoints(), breakPressed, f5Dispatched);
  }
  if (result.failure.empty() && result.frames > 1) {
    // The status line of the last whole frame read back as text, each field
    // in its own columns. (The run may stop anywhere, even inside a speed
    // handler between its change and its print, so not the very last page.)
    char count[platform::kUsingLimit];
    char score[platform::kUsingLimit];
    char knots[platform::kUsingLimit];
    const auto text = [](const char* chars, int length) {
      return std::string(chars, static_cast<std::size_t>(length));
    };
    const std::string expected = tests::RowWith({
        {game::kSubsLabelColumn, "Subs:"},
        {game::kSubsColumn, text(count, platform::FormatUsing("#####,", lastCount, count))},
        {game::kScoreLabelColumn, "Score:"},
        {game::kScoreColumn, text(score, platform::FormatUsing("#####,", lastScore, score))},
        {game::kSpeedLabelColumn, "Speed in Knots:"},
        {game::kSpeedColumn,
         text(knots, platform::FormatNumber(game::kKnotsPerStep * lastSpeed, knots))},
    });
    const std::string row = tests::RowText(lastFramePage, game::kStatusRow);
    if (row != expected) {
      result.failure = "row 25 reads \"" + row + "\"\ninstead of    \"" + expected + "\"";
    }
  }
  result.sunk = game.subsSunk;
  return result;
}

int StormCount() {
  if (const char* n = std::getenv("KELVOMAR_STORMS")) return std::atoi(n);
  return 200;
}

TEST(KeyStorm, NoPressEverBreaksThePage) {
  const std::uint64_t base = tests::SeedForThisRun();
  const int storms = StormCount();
  int frames = 0;
  int sunk = 0;
  int reachedPlay = 0;
  for (int i = 0; i < storms; ++i) {
    const std::uint64_t seed = base + static_cast<std::uint64_t>(i);
    const Storm storm = MakeStorm(seed);
    const StormResult result = RunStorm(storm);
    ASSERT_EQ(result.failure, "") << "seed " << seed
                                  << " (KELVOMAR_SEED=" << seed << " KELVOMAR_STORMS=1 repeats it)"
                                  << "\nreplay script:\n"
                                  << storm.Script().substr(0, 4000);
    frames += result.frames;
    sunk += result.sunk;
    reachedPlay += result.frames > 0;
  }
  std::printf("key storms: %d scripts of %llu check points, %d reached play, %d frame "
              "boundaries checked, %d submarines sunk\n",
              storms, static_cast<unsigned long long>(kCheckPointsPerStorm), reachedPlay, frames,
              sunk);
  EXPECT_GT(reachedPlay, storms / 2) << "the storms should mostly get to play";
}

}  // namespace
}  // namespace kelvomar
