// The window host's pure arithmetic: the key table, where the page goes in
// the window, and the square wave.

#include <gtest/gtest.h>

#include <SDL_keycode.h>

#include <cstdlib>
#include <vector>

#include "host/sdl/key_map.h"
#include "host/sdl/scaling.h"
#include "host/sdl/square_wave.h"

namespace kelvomar {
namespace {

using host::KeyAction;
using host::KeyMods;
using host::MappedKey;
using platform::PcKey;

// Builds the result expected for a key the game receives, with kGame as the action. Char wraps a
// character the same way. Host pairs a host-side action with a default PcKey, which is what every
// non-game row below expects.
MappedKey Game(PcKey key) { return {KeyAction::kGame, key}; }
MappedKey Char(char c) { return Game(PcKey::Character(c)); }
MappedKey Host(KeyAction action) { return {action, PcKey{}}; }

// Each set names the flags it turns on. kAll turns on the first three but leaves off the fourth
// flag, the one kCaps sets.
constexpr KeyMods kNone{};
constexpr KeyMods kShift{true, false, false, false};
constexpr KeyMods kCtrl{false, true, false, false};
constexpr KeyMods kAlt{false, false, true, false};
constexpr KeyMods kCaps{false, false, false, true};
constexpr KeyMods kShiftCaps{true, false, false, true};
constexpr KeyMods kAll{true, true, true, false};

// For letters, Caps Lock and Shift cancel each other, so N with both gives 'n', while Ctrl leaves
// a letter unchanged. Function keys ignore every modifier. Pause alone or with Shift is the
// host's, but with Ctrl it becomes the game's Break. Return is the full-screen toggle only with
// Alt.
TEST(KeyMap, RealKeysBecomeTheKeysOfTheOldPc) {
  const struct {
    SDL_Keycode keycode;
    KeyMods mods;
    MappedKey expected;
  } cases[] = {
      {SDLK_y, kNone, Char('y')},
      {SDLK_y, kShift, Char('Y')},
      {SDLK_n, kCaps, Char('N')},
      {SDLK_n, kShiftCaps, Char('n')},
      {SDLK_n, kCtrl, Char('n')},
      {SDLK_7, kNone, Char('7')},
      {SDLK_7, kShift, Char('&')},
      {SDLK_MINUS, kNone, Char('-')},
      {SDLK_SLASH, kShift, Char('?')},
      {SDLK_KP_9, kNone, Char('9')},
      {SDLK_HASH, kNone, Char('#')},  // a key of its own on other layouts
      {SDLK_SPACE, kNone, Char(' ')},
      {SDLK_RETURN, kNone, Char('\r')},
      {SDLK_KP_ENTER, kNone, Char('\r')},
      {SDLK_ESCAPE, kNone, Char('\x1b')},
      {SDLK_BACKSPACE, kNone, Char('\b')},
      {SDLK_TAB, kShift, Char('\t')},
      {SDLK_UP, kNone, Game(PcKey::Up())},
      {SDLK_DOWN, kShift, Game(PcKey::Down())},
      {SDLK_LEFT, kNone, Game(PcKey::Left())},
      {SDLK_RIGHT, kNone, Game(PcKey::Right())},
      {SDLK_F1, kNone, Game(PcKey::Function(1))},
      {SDLK_F5, kNone, Game(PcKey::Function(5))},
      {SDLK_F5, kShift, Game(PcKey::Function(5))},
      {SDLK_F5, kCtrl, Game(PcKey::Function(5))},
      {SDLK_F5, kAlt, Game(PcKey::Function(5))},
      {SDLK_F5, kAll, Game(PcKey::Function(5))},
      {SDLK_F10, kAll, Game(PcKey::Function(10))},
      {SDLK_PAUSE, kNone, Host(KeyAction::kPause)},
      {SDLK_PAUSE, kShift, Host(KeyAction::kPause)},
      {SDLK_PAUSE, kCtrl, Game(PcKey::Break())},
      {SDLK_RETURN, kAlt, Host(KeyAction::kFullscreen)},
      {SDLK_F12, kNone, Host(KeyAction::kScreenshot)},
      {SDLK_F12, kShift, Host(KeyAction::kScreenshot)},
      {SDLK_LSHIFT, kShift, Host(KeyAction::kModifier)},
      {SDLK_RCTRL, kCtrl, Host(KeyAction::kModifier)},
      {SDLK_CAPSLOCK, kNone, Host(KeyAction::kModifier)},
      {SDLK_F11, kNone, Host(KeyAction::kIgnore)},
      {SDLK_HOME, kNone, Host(KeyAction::kIgnore)},
      {SDLK_F13, kNone, Host(KeyAction::kIgnore)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(host::MapKey(c.keycode, c.mods), c.expected)
        << "keycode " << c.keycode << " shift " << c.mods.shift << " ctrl " << c.mods.ctrl
        << " alt " << c.mods.alt << " caps " << c.mods.capsLock;
  }
}

// SDL gives each letter key the code of its lowercase ASCII letter, so the char c serves directly
// as the keycode, and Shift must yield the capital, c - 'a' + 'A'.
TEST(KeyMap, EveryLetterHasBothCases) {
  for (char c = 'a'; c <= 'z'; ++c) {
    EXPECT_EQ(host::MapKey(c, kNone), Char(c));
    EXPECT_EQ(host::MapKey(c, kShift), Char(static_cast<char>(c - 'a' + 'A')));
  }
}

// Each expected plan is the destination rectangle, then the block width and height. The rectangle
// is the largest 4:3 area centred in the window: 1920 x 1080 keeps height 1080, takes width 1080 *
// 4 / 3 = 1440 and leaves bars of (1920 - 1440) / 2 = 240. Zero and one-pixel windows must still
// get blocks of 1, not 0.
TEST(Scaling, WindowSizesGiveWholeBlocksAndA43Picture) {
  using host::Rect;
  using host::ScalePlan;
  using host::Scaling;
  const struct {
    int w, h;
    Scaling scaling;
    ScalePlan expected;
  } cases[] = {
      // The default window: every page row exactly three screen rows.
      {800, 600, Scaling::kSharp, {{0, 0, 800, 600}, 2, 3}},
      {800, 600, Scaling::kNearest, {{0, 0, 800, 600}, 1, 1}},
      // Wider than 4:3: bars left and right.
      {1920, 1080, Scaling::kSharp, {{240, 0, 1440, 1080}, 3, 6}},
      {1000, 600, Scaling::kSharp, {{100, 0, 800, 600}, 2, 3}},
      // Taller: bars above and below.
      {800, 1000, Scaling::kSharp, {{0, 200, 800, 600}, 2, 3}},
      // High-DPI output of the default window.
      {1600, 1200, Scaling::kSharp, {{0, 0, 1600, 1200}, 3, 6}},
      // --scale 1 and 2: odd widths round to the nearest pixel.
      {267, 200, Scaling::kSharp, {{0, 0, 267, 200}, 1, 1}},
      {533, 400, Scaling::kSharp, {{0, 0, 533, 400}, 1, 2}},
      {640, 480, Scaling::kSharp, {{0, 0, 640, 480}, 1, 3}},
      // Tiny and minimised windows.
      {3, 2, Scaling::kSharp, {{0, 0, 3, 2}, 1, 1}},
      {1, 1, Scaling::kSharp, {{0, 0, 1, 1}, 1, 1}},
      {0, 0, Scaling::kSharp, {{0, 0, 0, 0}, 1, 1}},
  };
  for (const auto& c : cases) {
    // The last argument is the bound that the next test makes binding; at 8192 it limits none of
    // these windows.
    const ScalePlan plan = host::PlanScaling(c.w, c.h, c.scaling, 8192);
    EXPECT_EQ(plan.dest, c.expected.dest) << c.w << " x " << c.h;
    EXPECT_EQ(plan.blockW, c.expected.blockW) << c.w << " x " << c.h;
    EXPECT_EQ(plan.blockH, c.expected.blockH) << c.w << " x " << c.h;
  }
}

TEST(Scaling, BlocksStayWithinTheLargestTexture) {
  // For an 8K window the bound decides: 4320 / 200 would allow 21 rows per page row, but 21 x 200
  // = 4200 exceeds 4096, so the block height drops to 20, while the rectangle stays the full 4:3
  // area.
  const host::ScalePlan plan = host::PlanScaling(7680, 4320, host::Scaling::kSharp, 4096);
  EXPECT_EQ(plan.dest, (host::Rect{960, 0, 5760, 4320}));
  EXPECT_EQ(plan.blockW, 6);   // 6 x 640 = 3840 fits, 9 would not
  EXPECT_EQ(plan.blockH, 20);  // 20 x 200 = 4000
}

TEST(Scaling, ScaleOptionGivesTheWindowSize) {
  // The height is 200 times the scale, and the width is four thirds of that, rounded to the
  // nearest pixel: scale 1 gives 266.67, so 267, and scale 4 gives 1066.67, so 1067.
  EXPECT_EQ(host::WindowSizeForScale(3), (host::Rect{0, 0, 800, 600}));
  EXPECT_EQ(host::WindowSizeForScale(1), (host::Rect{0, 0, 267, 200}));
  EXPECT_EQ(host::WindowSizeForScale(4), (host::Rect{0, 0, 1067, 800}));
}

// ---- The square wave ----------------------------------------------------------

using host::SquareWave;

// One int16 per frame, so the wave is read here as a single channel.
std::vector<std::int16_t> Render(SquareWave& wave, int frames) {
  std::vector<std::int16_t> out(static_cast<std::size_t>(frames));
  wave.Render(out.data(), frames);
  return out;
}

// Rising zero crossings: whole periods of the tone.
int Periods(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
  // A crossing is a negative sample followed by a non-negative one; starting at from + 1 keeps s[i
  // - 1] inside the range.
  int n = 0;
  for (std::size_t i = from + 1; i < to; ++i) {
    if (s[i - 1] < 0 && s[i] >= 0) ++n;
  }
  return n;
}

TEST(SquareWave, AToneHasItsPitchLengthAndVolumeAndFadesInAndOut) {
  SquareWave wave;
  // The tone's 4800 frames must hold about 100 rising crossings, one per period; the tolerance of
  // one covers where the first crossing lands.
  wave.Start(1000, 4800, 0);  // 100 ms
  const auto s = Render(wave, 9600);
  EXPECT_NEAR(Periods(s, 0, 4800), 100, 1);
  int peak = 0;
  for (std::size_t i = 0; i < 4800; ++i) peak = std::max(peak, std::abs(int{s[i]}));
  // The peak must lie within 10 % of kAmplitude either way, so the fade-in may not lower it much
  // and nothing may overshoot.
  EXPECT_GE(peak, SquareWave::kAmplitude * 9 / 10);
  EXPECT_LE(peak, SquareWave::kAmplitude * 11 / 10);
  // No click at the start: the first samples rise from silence.
  EXPECT_LE(std::abs(int{s[0]}), SquareWave::kAmplitude / 20);
  // Silent once the tone and its fade are over.
  for (std::size_t i = 4800 + SquareWave::kRampFrames; i < s.size(); ++i) {
    // Every frame from kRampFrames past the tone's end up to the 9600th must be exactly zero, not
    // merely quiet.
    ASSERT_EQ(s[i], 0) << "frame " << i;
  }
}

TEST(SquareWave, TonesAskedForBackToBackPlayWithoutAGap) {
  // The second request comes a few milliseconds late, as real time jitters;
  // it still follows the first tone at once, and the wave does not fade.
  for (std::uint64_t late : {0u, 100u, 400u}) {
    SquareWave wave;
    wave.Start(77, 2637, 0);  // one clock tick
    auto s = Render(wave, 1000);
    // The request is stamped at the first tone's end plus the lateness, yet it arrives after only
    // 1000 frames, while the first tone still plays, so the wave must queue it to follow at frame
    // 2637.
    wave.Start(107, 2637, 2637 + late);
    const auto rest = Render(wave, 6000);
    s.insert(s.end(), rest.begin(), rest.end());
    int quietRun = 0;
    int longestQuiet = 0;
    // This window runs from past the fade-in at 100 to short of the second tone's end at 5274. In
    // it, more than three samples in a row under half amplitude would mean a gap or a fade between
    // the tones.
    for (std::size_t i = 100; i < 5200; ++i) {
      quietRun = std::abs(int{s[i]}) < SquareWave::kAmplitude / 2 ? quietRun + 1 : 0;
      longestQuiet = std::max(longestQuiet, quietRun);
    }
    EXPECT_LE(longestQuiet, 3) << "late by " << late;
    // Frames 2637 to 5274 span exactly the second tone, so about six of its periods must fall
    // there.
    EXPECT_NEAR(Periods(s, 2637, 5274), 6, 1);
  }
}

TEST(SquareWave, SilenceStopsTheToneAtOnce) {
  SquareWave wave;
  wave.Start(800, 48000, 0);
  // Stopped 480 frames into a 48000-frame tone, the wave must reach zero within one ramp.
  Render(wave, 480);
  wave.Silence();
  const auto s = Render(wave, 480);
  for (std::size_t i = SquareWave::kRampFrames; i < s.size(); ++i) {
    ASSERT_EQ(s[i], 0) << "frame " << i;
  }
}

TEST(SquareWave, InaudibleTonesAreSilent) {
  SquareWave wave;
  // Not even a ramp is allowed: all 4800 samples must be zero.
  wave.Start(32767, 4800, 0);
  for (const std::int16_t v : Render(wave, 4800)) {
    ASSERT_EQ(v, 0);
  }
}

}  // namespace
}  // namespace kelvomar
