// The paced host's pure arithmetic: the key table, where the page goes in
// the window, and the square wave.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <vector>

#include "host/keys/key_map.h"
#include "host/paced/pace_stats.h"
#include "host/picture/page_scaler.h"
#include "host/picture/picture.h"
#include "host/sound/square_wave.h"
#include "mapped_keys.h"

namespace kelvomar {
namespace {

using host::KeyAction;
using host::KeyMods;
using host::MappedKey;
using platform::PcKey;

using namespace tests;  // Game, Char, Host and the modifiers

TEST(KeyMap, RealKeysBecomeTheKeysOfTheOldPc) {
  const struct {
    host::HostKey key;
    KeyMods mods;
    MappedKey expected;
  } cases[] = {
      {host::CharacterKey('y'), kNone, Char('y')},
      {host::CharacterKey('y'), kShift, Char('Y')},
      {host::CharacterKey('n'), kCaps, Char('N')},
      {host::CharacterKey('n'), kShiftCaps, Char('n')},
      {host::CharacterKey('n'), kCtrl, Char('n')},
      {host::CharacterKey('7'), kNone, Char('7')},
      {host::CharacterKey('7'), kShift, Char('&')},
      {host::CharacterKey('-'), kNone, Char('-')},
      {host::CharacterKey('/'), kShift, Char('?')},
      {host::HostKey::kKeypad9, kNone, Char('9')},
      {host::CharacterKey('#'), kNone, Char('#')},  // a key of its own on other layouts
      {host::HostKey::kSpace, kNone, Char(' ')},
      {host::HostKey::kReturn, kNone, Char('\r')},
      {host::HostKey::kKeypadEnter, kNone, Char('\r')},
      {host::HostKey::kEscape, kNone, Char('\x1b')},
      {host::HostKey::kBackspace, kNone, Char('\b')},
      {host::HostKey::kTab, kShift, Char('\t')},
      {host::HostKey::kUp, kNone, Game(PcKey::Up())},
      {host::HostKey::kDown, kShift, Game(PcKey::Down())},
      {host::HostKey::kLeft, kNone, Game(PcKey::Left())},
      {host::HostKey::kRight, kNone, Game(PcKey::Right())},
      {host::HostKey::kF1, kNone, Game(PcKey::Function(1))},
      {host::HostKey::kF5, kNone, Game(PcKey::Function(5))},
      {host::HostKey::kF5, kShift, Game(PcKey::Function(5))},
      {host::HostKey::kF5, kCtrl, Game(PcKey::Function(5))},
      {host::HostKey::kF5, kAlt, Game(PcKey::Function(5))},
      {host::HostKey::kF5, kAll, Game(PcKey::Function(5))},
      {host::HostKey::kF10, kAll, Game(PcKey::Function(10))},
      {host::HostKey::kDelete, kNone, Game(PcKey::Function(10))},  // F10 without Fn
      {host::HostKey::kDelete, kAll, Game(PcKey::Function(10))},
      {host::HostKey::kPause, kNone, Host(KeyAction::kPause)},
      {host::HostKey::kPause, kShift, Host(KeyAction::kPause)},
      {host::HostKey::kPause, kCtrl, Game(PcKey::Break())},
      {host::HostKey::kReturn, kAlt, Host(KeyAction::kFullscreen)},
      {host::HostKey::kF12, kNone, Host(KeyAction::kScreenshot)},
      {host::HostKey::kF12, kShift, Host(KeyAction::kScreenshot)},
      {host::HostKey::kShift, kShift, Host(KeyAction::kModifier)},
      {host::HostKey::kCtrl, kCtrl, Host(KeyAction::kModifier)},
      {host::HostKey::kCapsLock, kNone, Host(KeyAction::kModifier)},
      {host::HostKey::kF11, kNone, Host(KeyAction::kIgnore)},
      {host::HostKey::kOther, kNone, Host(KeyAction::kIgnore)},
      {host::HostKey::kOther, kNone, Host(KeyAction::kIgnore)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(host::MapKey(c.key, c.mods), c.expected)
        << "key " << static_cast<int>(c.key) << " shift " << c.mods.shift << " ctrl " << c.mods.ctrl
        << " alt " << c.mods.alt << " caps " << c.mods.capsLock;
  }
}

TEST(KeyMap, EveryLetterHasBothCases) {
  for (char c = 'a'; c <= 'z'; ++c) {
    EXPECT_EQ(host::MapKey(host::CharacterKey(c), kNone), Char(c));
    EXPECT_EQ(host::MapKey(host::CharacterKey(c), kShift), Char(static_cast<char>(c - 'a' + 'A')));
  }
}

TEST(Scaling, ThePictureIs43LetterboxedAndCentred) {
  using host::Rect;
  const struct {
    int w, h;
    Rect expected;
  } cases[] = {
      {800, 600, {0, 0, 800, 600}},  // the default window: 3 screen rows per page row
      {1600, 1200, {0, 0, 1600, 1200}},  // its high-DPI output
      {1920, 1080, {240, 0, 1440, 1080}},  // wider than 4:3: bars left and right
      {1000, 600, {100, 0, 800, 600}},
      {801, 600, {0, 0, 800, 600}},  // an odd pixel left over stays on the right
      {800, 1000, {0, 200, 800, 600}},  // taller: bars above and below
      {267, 200, {0, 0, 267, 200}},  // --scale 1: the width rounds to the nearest pixel
      {533, 400, {0, 0, 533, 400}},
      {3, 2, {0, 0, 3, 2}},
      {1, 1, {0, 0, 1, 1}},
      {0, 0, {0, 0, 0, 0}},  // minimised
      {800, 0, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(host::PictureRect(c.w, c.h), c.expected) << c.w << " x " << c.h;
  }
}

TEST(Scaling, ScaleOptionGivesTheWindowSize) {
  EXPECT_EQ(host::WindowSizeForScale(3), (host::Rect{0, 0, 800, 600}));
  EXPECT_EQ(host::WindowSizeForScale(1), (host::Rect{0, 0, 267, 200}));
  EXPECT_EQ(host::WindowSizeForScale(4), (host::Rect{0, 0, 1067, 800}));
}

// ---- Drawing the page at the window's size ----------------------------------

using host::PageScaler;

// A ramp whose colours are the blend levels themselves.
PageScaler::Ramp LevelRamp() {
  PageScaler::Ramp ramp{};
  for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<std::uint32_t>(i);
  return ramp;
}

struct Picture {
  int w, h;
  std::vector<std::uint32_t> pixels;
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * w + x)]; }
};

Picture DrawPage(const platform::Page& page, int w, int h, host::Scaling scaling) {
  PageScaler scaler;
  scaler.Prepare(w, h, scaling);
  Picture picture{w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w * h))};
  scaler.Draw(page, {0, h}, LevelRamp(), picture.pixels.data(), w);
  return picture;
}

// A page of stripes and dots that tells every row and column apart.
platform::Page Pattern() {
  platform::Page page;
  for (int y = 0; y < platform::Page::kHeight; ++y) {
    for (int x = 0; x < platform::Page::kWidth; ++x) {
      page.SetPixel(x, y, ((x * 7 + y * 3) % 11 < 4) ? 1 : 0);
    }
  }
  return page;
}

TEST(PageScaler, AtTheDefaultWindowEveryPageRowIsThreeScreenRows) {
  const platform::Page page = Pattern();
  const Picture p = DrawPage(page, 800, 600, host::Scaling::kSharp);
  for (int row = 0; row < platform::Page::kHeight; ++row) {
    for (int x = 0; x < p.w; ++x) {
      ASSERT_EQ(p.At(x, 3 * row), p.At(x, 3 * row + 1)) << "row " << row << " x " << x;
      ASSERT_EQ(p.At(x, 3 * row), p.At(x, 3 * row + 2)) << "row " << row << " x " << x;
    }
  }
}

// Each page pixel keeps its full weight wherever it falls, so no column is
// drawn wider than its neighbour; a blank or a full page shows no seams.
TEST(PageScaler, EveryPixelKeepsItsWeightAtAnySize) {
  const struct {
    int w, h;
  } sizes[] = {{800, 600}, {1440, 1080}, {933, 700}, {640, 480}, {1067, 800}};
  for (const auto& size : sizes) {
    for (const int x : {0, 1, 317, 638, 639}) {
      platform::Page page;
      for (int y = 0; y < platform::Page::kHeight; ++y) page.SetPixel(x, y, 1);
      const Picture p = DrawPage(page, size.w, size.h, host::Scaling::kSharp);
      long total = 0;
      for (int px = 0; px < p.w; ++px) total += p.At(px, p.h / 2);
      EXPECT_NEAR(static_cast<double>(total) / PageScaler::kSteps,
                  static_cast<double>(p.w) / platform::Page::kWidth, 0.04)
          << size.w << " x " << size.h << " column " << x;
    }
    platform::Page full;
    for (int y = 0; y < platform::Page::kHeight; ++y) {
      for (int x = 0; x < platform::Page::kWidth; ++x) full.SetPixel(x, y, 1);
    }
    for (const auto scaling : {host::Scaling::kSharp, host::Scaling::kNearest}) {
      const Picture p = DrawPage(full, size.w, size.h, scaling);
      for (const std::uint32_t v : p.pixels) ASSERT_EQ(v, PageScaler::kSteps);
      const Picture blank = DrawPage(platform::Page{}, size.w, size.h, scaling);
      for (const std::uint32_t v : blank.pixels) ASSERT_EQ(v, 0u);
    }
  }
}

TEST(PageScaler, NearestDrawsOnlyBackgroundAndForeground) {
  const Picture p = DrawPage(Pattern(), 933, 700, host::Scaling::kNearest);
  for (const std::uint32_t v : p.pixels) {
    ASSERT_TRUE(v == 0 || v == PageScaler::kSteps) << v;
  }
}

TEST(PageScaler, OnlyChangedRowsAreDrawnAgain) {
  const struct {
    std::vector<int> rows;  // page rows changed
    std::vector<std::array<int, 2>> runs;
  } cases[] = {
      {{}, {}},
      {{0}, {{0, 0}}},
      {{199}, {{199, 199}}},
      {{10, 12, 14}, {{10, 14}}},  // close together: one run
      {{10, 40, 41, 90}, {{10, 10}, {40, 41}, {90, 90}}},
      // More runs than the list holds: the last ones merge.
      {{0, 10, 20, 30, 40, 50, 60, 70, 80, 90}, {{0, 0}, {10, 10}, {20, 20}, {30, 30}, {40, 40},
                                                 {50, 50}, {60, 60}, {70, 90}}},
  };
  for (const auto& c : cases) {
    platform::Page before;
    platform::Page now;
    for (const int y : c.rows) now.SetPixel(5, y, 1);
    PageScaler::PageRuns runs;
    const int count = PageScaler::ChangedRuns(now, before, runs);
    ASSERT_EQ(count, static_cast<int>(c.runs.size()));
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(runs[static_cast<std::size_t>(i)], c.runs[static_cast<std::size_t>(i)]);
    }
  }
  PageScaler scaler;
  scaler.Prepare(800, 600, host::Scaling::kSharp);
  const PageScaler::Rows rows = scaler.RowsFor(10, 11);
  EXPECT_EQ(rows.first, 30);
  EXPECT_EQ(rows.end, 36);
}

// ---- Pace figures ------------------------------------------------------------

TEST(Latencies, MedianPercentileAndMaximum) {
  host::Latencies none;
  EXPECT_EQ(none.PercentileMs(0.5), 0);
  host::Latencies d;
  for (int ms = 1; ms <= 100; ++ms) d.Add(static_cast<std::uint64_t>(ms) * 1000 - 50);
  d.Add(5'000'000);  // beyond the histogram: still the maximum
  EXPECT_EQ(d.count(), 101u);
  EXPECT_NEAR(d.PercentileMs(0.5), 51, 0.11);
  EXPECT_NEAR(d.PercentileMs(0.95), 96, 0.11);
  EXPECT_DOUBLE_EQ(d.MaxMs(), 5000);
}

// ---- The square wave ----------------------------------------------------------

using host::SquareWave;

std::vector<std::int16_t> Render(SquareWave& wave, int frames) {
  std::vector<std::int16_t> out(static_cast<std::size_t>(frames));
  wave.Render(out.data(), frames);
  return out;
}

// Rising zero crossings: whole periods of the tone.
int Periods(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
  int n = 0;
  for (std::size_t i = from + 1; i < to; ++i) {
    if (s[i - 1] < 0 && s[i] >= 0) ++n;
  }
  return n;
}

TEST(SquareWave, AToneHasItsPitchLengthAndVolumeAndFadesInAndOut) {
  SquareWave wave;
  wave.Start(1000, 4800, 0);  // 100 ms
  const auto s = Render(wave, 9600);
  EXPECT_NEAR(Periods(s, 0, 4800), 100, 1);
  int peak = 0;
  for (std::size_t i = 0; i < 4800; ++i) peak = std::max(peak, std::abs(int{s[i]}));
  EXPECT_GE(peak, SquareWave::kAmplitude * 9 / 10);
  EXPECT_LE(peak, SquareWave::kAmplitude * 11 / 10);
  // No click at the start: the first samples rise from silence.
  EXPECT_LE(std::abs(int{s[0]}), SquareWave::kAmplitude / 20);
  // Silent once the tone and its fade are over.
  for (std::size_t i = 4800 + SquareWave::kRampFrames; i < s.size(); ++i) {
    ASSERT_EQ(s[i], 0) << "frame " << i;
  }
}

// The longest run of near-silent frames in s[from, to).
int LongestQuiet(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
  int run = 0;
  int longest = 0;
  for (std::size_t i = from; i < to; ++i) {
    run = std::abs(int{s[i]}) < SquareWave::kAmplitude / 2 ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

TEST(SquareWave, AFollowingToneComesWithoutAGapAndAPauseStaysAPause) {
  const struct {
    bool follow;
    std::uint64_t wanted;  // for a tone started at a frame
    bool joined;
  } cases[] = {{true, 0, true}, {false, 2637, true}, {false, 2637 + 1200, false}};
  for (const auto& c : cases) {
    SquareWave wave;
    wave.Start(77, 2637, 0);  // one clock tick
    auto s = Render(wave, 1000);
    if (c.follow) {
      wave.Follow(107, 2637);
    } else {
      wave.Start(107, 2637, c.wanted);
    }
    const auto rest = Render(wave, 6000);
    s.insert(s.end(), rest.begin(), rest.end());
    if (c.joined) {
      EXPECT_LE(LongestQuiet(s, 100, 5200), 3) << "follow " << c.follow << " at " << c.wanted;
      EXPECT_NEAR(Periods(s, 2637, 5274), 6, 1);
    } else {
      EXPECT_GE(LongestQuiet(s, 100, 5200), 1000) << "at " << c.wanted;
    }
  }
}

TEST(SquareWave, AToneThatFollowsOneAlreadyOverStartsAtOnce) {
  SquareWave wave;
  wave.Start(77, 480, 0);
  Render(wave, 2000);
  wave.Follow(107, 480);
  const auto s = Render(wave, 100);
  EXPECT_NE(s[60], 0);
}

// A player's speaker: the request for a joined tone may come after the join
// has been played (real time slipped). The join is held, never a gap; the
// late tone is shortened by its lateness, or dropped when it is wholly late,
// and the tones after it stay on time. Tone A is one tick; B follows it,
// asked for `late` frames after A's end.
TEST(SquareWave, ALateJoinIsHeldAndTheLateToneShortened) {
  constexpr std::uint64_t kTick = 2637;
  // C ends on time, three ticks in, however late B was asked for.
  const struct {
    int late;  // frames
    int cEnd;
  } cases[] = {{0, 3 * 2637}, {141, 3 * 2637}, {1500, 3 * 2637}, {4000, 3 * 2637}};
  for (const auto& c : cases) {
    SquareWave wave;
    wave.HoldJoins(true);
    wave.Start(1000, kTick, 0);
    auto s = Render(wave, static_cast<int>(kTick) + c.late);
    wave.Follow(800, kTick);  // B
    wave.Follow(1000, kTick);  // C, asked for right away
    wave.Release();            // and nothing after C
    const auto rest = Render(wave, 4 * static_cast<int>(kTick) + 4000);
    s.insert(s.end(), rest.begin(), rest.end());
    EXPECT_LE(LongestQuiet(s, 100, static_cast<std::size_t>(c.cEnd) - 100), 30) << "late " << c.late;
    // The end is not held: nothing sounds after C and its fade.
    EXPECT_GE(LongestQuiet(s, static_cast<std::size_t>(c.cEnd), s.size()),
              static_cast<int>(s.size()) - c.cEnd - 2 * SquareWave::kRampFrames)
        << "late " << c.late;
  }
  // Released, a held tone ends at once; not released, it is held.
  for (const bool released : {false, true}) {
    SquareWave wave;
    wave.HoldJoins(true);
    wave.Start(1000, kTick, 0);
    Render(wave, static_cast<int>(kTick) + 1000);
    if (released) wave.Release();
    const auto s = Render(wave, 2000);
    EXPECT_EQ(LongestQuiet(s, 0, s.size()) > 1500, released);
  }
}

TEST(SquareWave, TheVolumeScalesTheWave) {
  for (const int volume : {0, 10, 25, 100}) {
    SquareWave wave;
    wave.SetVolume(volume);
    wave.Start(1000, 4800, 0);
    int peak = 0;
    for (const std::int16_t v : Render(wave, 4800)) peak = std::max(peak, std::abs(int{v}));
    EXPECT_NEAR(peak, 32767 * volume / 100, 32767 * volume / 1000 + 1) << volume;
  }
}

TEST(SquareWave, SilenceStopsTheToneAtOnce) {
  SquareWave wave;
  wave.Start(800, 48000, 0);
  Render(wave, 480);
  wave.Silence();
  const auto s = Render(wave, 480);
  for (std::size_t i = SquareWave::kRampFrames; i < s.size(); ++i) {
    ASSERT_EQ(s[i], 0) << "frame " << i;
  }
}

TEST(SquareWave, InaudibleTonesAreSilent) {
  SquareWave wave;
  wave.Start(32767, 4800, 0);
  for (const std::int16_t v : Render(wave, 4800)) {
    ASSERT_EQ(v, 0);
  }
}

}  // namespace
}  // namespace kelvomar
