// The web page's pieces that need no browser: the browser's key names through
// the key table, the options in the page's address, and the page as PNG bytes.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/url_options.h"
#include "host/picture/page_png.h"
#include "host/picture/png.h"
#include "host/web/dom_keys.h"
#include "mapped_keys.h"
#include "run_binary.h"

namespace kelvomar {
namespace {

using host::KeyAction;
using host::KeyMods;
using host::MappedKey;
using platform::PcKey;

using namespace tests;  // Game, Char, Host and the modifiers

// Each case gives the text the browser reports for a press, the physical key it came from and the
// modifiers held, with the MappedKey that MapDomKey must return. The text decides the character:
// "/" and "&" on Digit7 stay as typed. On NumpadDecimal, "Delete" is F10 while "." is a full stop.
TEST(DomKeys, TheBrowsersKeysMeanWhatTheWindowsDo) {
  const struct {
    const char* key;
    const char* code;
    KeyMods mods;
    MappedKey expected;
  } cases[] = {
      {"y", "KeyY", kNone, Char('y')},
      {"Y", "KeyY", kShift, Char('Y')},
      {"N", "KeyN", kCaps, Char('N')},
      {"n", "KeyN", kCtrl, Char('n')},
      // The browser has shifted these already: no second shift.
      {"&", "Digit7", kShift, Char('&')},
      {"/", "Digit7", kShift, Char('/')},  // Shift+7 on a German keyboard
      {"#", "Backslash", kNone, Char('#')},
      {" ", "Space", kNone, Char(' ')},
      {"Enter", "Enter", kNone, Char('\r')},
      {"Enter", "NumpadEnter", kNone, Char('\r')},
      {"Enter", "Enter", kAlt, Host(KeyAction::kFullscreen)},
      {"Escape", "Escape", kNone, Char('\x1b')},
      {"Backspace", "Backspace", kNone, Char('\b')},
      {"ArrowUp", "ArrowUp", kNone, Game(PcKey::Up())},
      {"ArrowDown", "ArrowDown", kShift, Game(PcKey::Down())},
      {"ArrowLeft", "ArrowLeft", kNone, Game(PcKey::Left())},
      {"ArrowRight", "ArrowRight", kNone, Game(PcKey::Right())},
      {"F5", "F5", kNone, Game(PcKey::Function(5))},
      {"F7", "F7", kCtrl, Game(PcKey::Function(7))},
      {"F10", "F10", kNone, Game(PcKey::Function(10))},
      {"Delete", "Delete", kNone, Game(PcKey::Function(10))},  // F10 without Fn
      {"Delete", "NumpadDecimal", kNone, Game(PcKey::Function(10))},
      {".", "NumpadDecimal", kNone, Char('.')},
      {"F12", "F12", kNone, Host(KeyAction::kScreenshot)},
      {"Pause", "Pause", kNone, Host(KeyAction::kPause)},
      {"Pause", "Pause", kCtrl, Game(PcKey::Break())},
      {"Cancel", "Pause", kCtrl, Game(PcKey::Break())},
      // The keypad types its digit with Num Lock on; off, it is a cursor key.
      {"8", "Numpad8", kNone, Char('8')},
      {"8", "Numpad8", kShift, Char('8')},
      {"ArrowUp", "Numpad8", kNone, Game(PcKey::Up())},
      {"+", "NumpadAdd", kNone, Char('+')},
      {"Shift", "ShiftLeft", kShift, Host(KeyAction::kModifier)},
      {"Control", "ControlRight", kCtrl, Host(KeyAction::kModifier)},
      {"CapsLock", "CapsLock", kNone, Host(KeyAction::kModifier)},
      {"F11", "F11", kNone, Host(KeyAction::kIgnore)},
      {"Home", "Home", kNone, Host(KeyAction::kIgnore)},
      {"Dead", "BracketLeft", kNone, Host(KeyAction::kIgnore)},
      {"é", "Digit2", kNone, Host(KeyAction::kIgnore)},
      {"Unidentified", "", kNone, Host(KeyAction::kIgnore)},
  };
  // Several cases share a key or a code, so a failure names both strings.
  for (const auto& c : cases) {
    EXPECT_EQ(host::MapDomKey(c.key, c.code, c.mods), c.expected) << c.key << " " << c.code;
  }
}

// KeyIsTheGames takes the already mapped key, the modifiers and Meta, and answers whether the page
// keeps the press for the game or leaves it to the browser. Ctrl alone does not decide: Ctrl+Pause
// stays the game's while Ctrl+F5 and Ctrl+R do not.
TEST(DomKeys, TheBrowserKeepsTheKeysItNeedsAndTheGameKeepsItsOwn) {
  const struct {
    const char* key;
    const char* code;
    KeyMods mods;
    // Meta is passed apart from mods; every case with it set expects the browser's, even a plain r
    // or Pause.
    bool meta;
    bool games;
  } cases[] = {
      {"y", "KeyY", kNone, false, true},
      {"Y", "KeyY", kShift, false, true},
      {"F1", "F1", kNone, false, true},
      {"F10", "F10", kShift, false, true},
      {"ArrowUp", "ArrowUp", kNone, false, true},
      {"Escape", "Escape", kNone, false, true},
      {"Pause", "Pause", kNone, false, true},
      {"Pause", "Pause", kCtrl, false, true},  // the game's break key
      {"Cancel", "Pause", kCtrl, false, true},
      // Reload, find, print, save, zoom, back, the tools, a new tab.
      {"r", "KeyR", kCtrl, false, false},
      {"f", "KeyF", kCtrl, false, false},
      {"p", "KeyP", kCtrl, false, false},
      {"s", "KeyS", kCtrl, false, false},
      {"-", "Minus", kCtrl, false, false},
      {"+", "Equal", KeyMods{true, true, false, false}, false, false},
      {"0", "Digit0", kCtrl, false, false},
      {"ArrowLeft", "ArrowLeft", kAlt, false, false},
      {"I", "KeyI", KeyMods{true, true, false, false}, false, false},
      {"F5", "F5", kCtrl, false, false},
      {"F10", "F10", kAlt, false, false},
      {"Enter", "Enter", kAlt, false, false},
      // Cmd on a Mac: Cmd+R reloads, never an "r" for the game.
      {"r", "KeyR", kNone, true, false},
      {"Pause", "Pause", kNone, true, false},
      {"F11", "F11", kNone, false, false},
      {"F12", "F12", kNone, false, false},
      {"Home", "Home", kNone, false, false},
      {"Control", "ControlLeft", kCtrl, false, false},
      {"Meta", "MetaLeft", kNone, true, false},
  };
  // The key is mapped first and its result passed in, so keys the map ignores or gives to the
  // host, such as F11, Home or F12, end up the browser's as well.
  for (const auto& c : cases) {
    EXPECT_EQ(host::KeyIsTheGames(host::MapDomKey(c.key, c.code, c.mods), c.mods, c.meta), c.games)
        << c.key << " " << c.code << (c.meta ? " with Meta" : "");
  }
}

// The watching keys must map as in the window's table, and each command must survive the trip to
// the page and back as a kind number and a value.
TEST(DomKeys, TheWatchingKeysAreTheWindowsAndTravelIntact) {
  using host::WatchCommand;
  using Kind = WatchCommand::Kind;
  const host::KeyMods none{};
  const struct {
    const char* key;
    const char* code;
    host::KeyMods mods;
    WatchCommand expected;
  } cases[] = {
      {" ", "Space", none, {Kind::kPauseOrPlay, 0}},
      {"ArrowLeft", "ArrowLeft", none, {Kind::kSeekBy, -5'000'000}},
      {"PageDown", "PageDown", none, {Kind::kSeekBy, 60'000'000}},
      {"Home", "Home", none, {Kind::kSeekTo, 0}},
      {"End", "End", none, {Kind::kSeekToEnd, 0}},
      {"8", "Digit8", none, {Kind::kSpeed, 8}},
      {"T", "KeyT", {true, false, false, false}, {Kind::kTakeOver, 0}},
      {"t", "KeyT", {false, true, false, false}, {}},  // Ctrl+T is the browser's
      {"F12", "F12", none, {}},
      {"3", "Digit3", none, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(host::MapDomWatchKey(c.key, c.code, c.mods), c.expected) << c.key;
    // Every expected command, the empty ones included, goes out as its kind cast to int32 plus
    // WatchValueForPage's value, and must come back equal from WatchFromPage.
    const WatchCommand sent = c.expected;
    EXPECT_EQ(host::WatchFromPage(static_cast<std::int32_t>(sent.kind),
                                  host::WatchValueForPage(sent)),
              sent)
        << c.key;
  }
  // The page's position control: a moment in milliseconds, late in a long game.
  EXPECT_EQ(host::WatchFromPage(3, 36'000'000), (WatchCommand{Kind::kSeekTo, 36'000'000'000}));
  // The position control's value is in milliseconds and comes back in microseconds, so 36'000'000
  // ms becomes 36'000'000'000 us, beyond 32 bits. A kind number outside the known ones, too large
  // or negative, gives the empty command.
  EXPECT_EQ(host::WatchFromPage(99, 5), WatchCommand{});
  EXPECT_EQ(host::WatchFromPage(-1, 5), WatchCommand{});
}

// PackKey turns a MappedKey into one integer for the page and UnpackKey reverses it. The set
// covers a printable and a control character, function and arrow keys, Break and a host action.
TEST(DomKeys, APackedKeyTravelsIntact) {
  for (const MappedKey& key : {Char('~'), Char('\r'), Game(PcKey::Function(10)), Game(PcKey::Right()),
                               Game(PcKey::Break()), Host(KeyAction::kPause)}) {
    EXPECT_EQ(host::UnpackKey(host::PackKey(key)), key);
    EXPECT_GE(host::PackKey(key), 0);  // the page reads a negative number as "not the game's"
  }
}

// The address uses the command line's option names. speed=max turns into unpaced; replay is
// percent-decoded, %2F giving a slash and %20 a space; headless stays false, since the address
// cannot set it.
TEST(UrlOptions, TheAddressGivesTheCommandLinesOptions) {
  const auto r = app::ParseUrlOptions("palette=amber&scaling=nearest&speed=max&mute=1&replay=games%2Fa%20b.txt&until=5000");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.options.palette, app::Palette::kAmber);
  EXPECT_EQ(r.options.scaling, app::Scaling::kNearest);
  EXPECT_TRUE(r.options.unpaced);
  EXPECT_TRUE(r.options.mute);
  EXPECT_EQ(r.options.replayPath, "games/a b.txt");
  EXPECT_EQ(r.options.until, 5000u);
  EXPECT_FALSE(r.options.headless);

  // An empty query is valid and leaves the defaults, speed 1.0 and sound on. Empty pairs between
  // ampersands and an explicit mute=0 are accepted too.
  const auto plain = app::ParseUrlOptions("");
  ASSERT_TRUE(plain.ok);
  EXPECT_EQ(plain.options.speed, 1.0);
  EXPECT_FALSE(plain.options.mute);
  EXPECT_TRUE(app::ParseUrlOptions("speed=0.5&mute=0&&").ok);
}

// Each bad query must fail with a message containing the given text, matched as a substring, so
// the expected text may be only part of it. Names are decoded before the check for repeats, which
// is why m%75te counts as a second mute.
TEST(UrlOptions, ABadOptionIsOneLineNamingItAsTheAddressDoes) {
  const struct {
    const char* query;
    const char* error;
  } cases[] = {
      {"palette=pink", "palette: \"pink\" is not white, green or amber"},
      {"until=0", "until: \"0\" is not a check point number (1 or more)"},
      {"until=ten", "until: \"ten\""},
      {"speed=fast", "speed: \"fast\" is not a factor"},
      {"speed=1e-18", "speed: \"1e-18\" is not a factor from 0.05 to 100, nor max"},
      {"speed=1000", "speed: \"1000\" is not a factor from 0.05 to 100"},
      {"scaling=", "scaling: \"\" is neither sharp nor nearest"},
      {"mute=yes", "mute: \"yes\" is neither 1 nor 0"},
      {"replay=", "replay needs a file name"},
      {"headless", "unknown option \"headless\" in the address"},
      {"trace=t.txt", "unknown option \"trace\""},
      {"palette=%zz", "broken %-escape"},
      {"palette=%e", "broken %-escape"},
      {"palette=%0a", "palette: \"\\x0a\""},
      // The page and the program must read the same values: none twice.
      {"replay=a&replay=b", "replay: given twice in the address"},
      {"palette=green&until=5&palette=amber", "palette: given twice"},
      {"mute=1&m%75te=1", "mute: given twice"},
      {"speed=2&speed=2", "speed: given twice"},
  };
  for (const auto& c : cases) {
    const auto r = app::ParseUrlOptions(c.query);
    EXPECT_FALSE(r.ok) << c.query;
    EXPECT_NE(r.error.find(c.error), std::string::npos) << c.query << ": " << r.error;
    // A decoded %0a would split the message; the expected text shows it written as \x0a, keeping
    // every message to one line.
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
  }
}

// Pixels fall at uneven steps and offsets on every row, so a swapped row, column or bit order
// would not read back equal.
TEST(PagePng, TheBytesAreAPngOfExactlyThePage) {
  platform::Page page;
  for (int y = 0; y < platform::Page::kHeight; ++y) {
    for (int x = (y * 7) % 5; x < platform::Page::kWidth; x += 3 + y % 4) page.SetPixel(x, y, 1);
  }
  // The corners 0,0 and 639,199 are set too, so the first and last pixels of the image are both
  // checked.
  page.SetPixel(0, 0, 1);
  page.SetPixel(639, 199, 1);
  std::vector<std::uint8_t> png;
  // The bytes are checked only by writing them to a file and decoding them with ReadPagePng, so
  // the test holds for any encoding that reads back as the same page.
  host::EncodePagePng(page, png);
  const tests::TempDir dir;
  const std::string path = dir.Write("page.png", std::string(png.begin(), png.end()));
  platform::Page read;
  std::string error;
  ASSERT_TRUE(host::ReadPagePng(path, read, error)) << error;
  EXPECT_EQ(read, page);

  // A blank page: still a whole image, and the buffer is reused.
  const auto* data = png.data();
  // The second encode must leave png.data() where it was. The blank page reading back whole shows
  // the old bytes were replaced in that storage, not added to.
  host::EncodePagePng(platform::Page{}, png);
  EXPECT_EQ(png.data(), data);
  dir.Write("blank.png", std::string(png.begin(), png.end()));
  ASSERT_TRUE(host::ReadPagePng(dir.File("blank.png"), read, error)) << error;
  EXPECT_EQ(read, platform::Page{});
}

}  // namespace
}  // namespace kelvomar
