// The paced host that every backend shares, without any: a scripted event
// source, display, speaker and clock stand in for the real machine, and the
// paced host in between is the one a player meets.

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/game.h"
#include "host/picture/png.h"
#include "host/paced/paced_host.h"
#include "host/picture/screenshot_files.h"
#include "platform/pc.h"
#include "tests/run_binary.h"
#include "tests/test_machine.h"

namespace kelvomar {
namespace {

using host::HostEvent;
using host::KeyAction;
using host::MappedKey;
using platform::PcKey;

HostEvent Key(PcKey key, bool repeat = false) {
  return {HostEvent::Kind::kKey, {KeyAction::kGame, key}, repeat};
}
HostEvent HostKey(KeyAction action) { return {HostEvent::Kind::kKey, {action, PcKey{}}, false}; }
HostEvent Window(HostEvent::Kind kind) { return {kind, {}, false}; }

// Real time that moves only when the host sleeps (or a script says so).
struct FakeClock final : host::Clock {
  std::uint64_t now = 1'000'000;
  int sleeps = 0;
  int breaths = 0;
  std::uint64_t NowUs() override { return now; }
  void Breathe() override {
    ++breaths;
    now += 5'000;  // the browser's turn
  }
  void SleepUntilUs(std::uint64_t us) override {
    ++sleeps;
    now = std::max(now, us);
  }
};

// Events by the host's event batches: batch n is what a player did before
// the n-th call of Sync (from 0). While paused, Wait takes the next scripted
// event whatever its batch, letting pauseUs of real time pass first.
struct ScriptedEvents final : host::EventSource {
  explicit ScriptedEvents(FakeClock& c) : clock(c) {}
  FakeClock& clock;
  std::deque<std::pair<int, HostEvent>> script;
  int batch = 0;
  std::uint64_t pauseUs = 0;
  bool Poll(HostEvent& event) override {
    if (!script.empty() && script.front().first <= batch) {
      event = script.front().second;
      script.pop_front();
      return true;
    }
    ++batch;
    return false;
  }
  bool Wait(HostEvent& event, int) override {
    clock.now += pauseUs;
    if (script.empty()) {
      event = Window(HostEvent::Kind::kQuit);
      return true;
    }
    event = script.front().second;
    script.pop_front();
    return true;
  }
};

struct CountingDisplay final : host::Display {
  int presents = 0;
  int toggles = 0;
  std::vector<platform::Page> saved;  // F12's pictures
  std::vector<bool> pausedShown;      // what ShowPaused was told, in order
  std::vector<platform::Page> last;   // the pages the program ended on
  void Present(const platform::Page&, bool) override { ++presents; }
  void ToggleFullscreen() override { ++toggles; }
  double RefreshHz() const override { return 50; }
  void SavePicture(const platform::Page& page, std::uint64_t) override {
    saved.push_back(page);
  }
  void ShowPaused(bool paused) override { pausedShown.push_back(paused); }
  void ShowLast(const platform::Page& page) override { last.push_back(page); }
};

struct LoggingSpeaker final : host::Speaker {
  struct Tone {
    int hz;
    std::uint64_t lengthUs;
    bool follows;
  };
  std::vector<Tone> tones;
  int silences = 0;
  int holds = 0;
  bool held = false;
  void Start(int hz, std::uint64_t lengthUs, bool follows) override {
    EXPECT_FALSE(held);
    tones.push_back({hz, lengthUs, follows});
  }
  void Silence() override { ++silences; }
  void Ended() override { ++ended; }
  int ended = 0;
  void Hold(bool h) override {
    holds += h ? 1 : 0;
    held = h;
  }
};

struct NoPresses final : platform::PressSink {
  std::vector<PcKey> keys;
  void Press(PcKey key) override { keys.push_back(key); }
};

// The real machine, scripted: a backend of fakes.
struct ScriptedBackend final : host::Backend {
  host::EventSource& events() override { return scriptedEvents; }
  host::Display& display() override { return countingDisplay; }
  host::Speaker& speaker() override { return *speakerInUse; }
  host::Clock& clock() override { return fakeClock; }
  FakeClock fakeClock;
  ScriptedEvents scriptedEvents{fakeClock};
  CountingDisplay countingDisplay;
  LoggingSpeaker loggingSpeaker;
  host::Speaker* speakerInUse = &loggingSpeaker;
};

// The scripted machine under a paced host.
struct ScriptedHost {
  explicit ScriptedHost(host::PaceSettings settings = {}) : host(backend, settings) {}
  ScriptedBackend backend;
  FakeClock& clock = backend.fakeClock;
  ScriptedEvents& events = backend.scriptedEvents;
  CountingDisplay& display = backend.countingDisplay;
  LoggingSpeaker& speaker = backend.loggingSpeaker;
  host::PacedHost host;
};

// A player's session: the title answered, the speed changed, charges
// dropped, keys held so that they repeat, a pause whose ending key must not
// reach the game, a screenshot and a change to full screen.
const std::vector<std::pair<int, HostEvent>> kSession = {
    {30, Key(PcKey::Character('N'))},
    {900, Key(PcKey::Up())},
    {901, Key(PcKey::Up(), true)},
    {960, Key(PcKey::Function(10))},
    {961, HostKey(KeyAction::kModifier)},
    {1000, HostKey(KeyAction::kPause)},
    {1000, HostKey(KeyAction::kModifier)},     // Shift alone does not end a pause
    {1000, Key(PcKey::Character('x'))},         // ends it, and is not passed on
    {1040, Key(PcKey::Function(10))},
    {1041, Key(PcKey::Function(10), true)},
    {1100, Key(PcKey::Down())},
    {1200, HostKey(KeyAction::kFullscreen)},
    {1300, Key(PcKey::Function(10))},
};

TEST(PacedHost, ARecordedGameReplaysToTheSamePageAndTrace) {
  constexpr std::uint64_t kUntil = 150'000;
  ScriptedHost live;
  live.events.script.assign(kSession.begin(), kSession.end());
  live.events.pauseUs = 3'000'000;
  tests::TraceCapture liveTrace;
  tests::TraceCapture record;
  platform::Page livePage;
  {
    platform::PcOptions options;
    options.host = &live.host;
    options.trace = liveTrace.file();
    options.record = record.file();
    options.until = kUntil;
    platform::Pc pc(std::move(options));
    auto game = std::make_unique<game::Game>(pc);
    EXPECT_THROW(game->Run(), platform::RunLimitReached);
    livePage = pc.page();
  }
  EXPECT_TRUE(live.events.script.empty()) << "the game ended before the script";
  const std::string script = record.Text();
  EXPECT_EQ(script.find(" x\n"), std::string::npos) << "the key that ended the pause leaked";
  EXPECT_NE(script.find(" F10\n"), std::string::npos);
  EXPECT_EQ(live.display.toggles, 1);

  std::vector<platform::ReplayPress> presses;
  platform::ReplayError error;
  ASSERT_TRUE(platform::ParseReplay(script, presses, error)) << error.line << ": " << error.message;
  EXPECT_EQ(presses.size(), 8u);
  tests::TestMachine replay(presses, kUntil);
  auto game = std::make_unique<game::Game>(*replay.pc);
  EXPECT_THROW(game->Run(), platform::RunLimitReached);
  EXPECT_EQ(replay.trace.Text(), liveTrace.Text());
  EXPECT_TRUE(replay.pc->page() == livePage);
}

// Real time follows the virtual clock at the chosen speed; tone lengths
// follow it too. A speed beyond the usable range paces as its nearer end:
// a tiny one once froze the game in a sleep without end.
TEST(PacedHost, RealTimeKeepsStepWithTheVirtualClock) {
  const struct {
    double given;
    double speed;  // the pace kept
  } cases[] = {{1.0, 1.0}, {2.0, 2.0}, {0.5, 0.5}, {0.05, 0.05}, {100.0, 100.0},
               {1e-300, 0.05}, {0.0, 0.05}, {1e300, 100.0}};
  for (const auto& [given, speed] : cases) {
    ScriptedHost h({given, false});
    NoPresses presses;
    platform::Page page;
    const std::uint64_t start = h.clock.now;
    std::uint64_t virtualUs = 0;
    for (int i = 0; i < 100; ++i) {
      const auto result = h.host.Sync(virtualUs, page, presses);
      EXPECT_FALSE(result.endRequested);
      EXPECT_EQ(result.nextSyncUs - virtualUs, static_cast<std::uint64_t>(host::PacedHost::kStepUs * speed));
      EXPECT_EQ(h.clock.now - start, static_cast<std::uint64_t>(static_cast<double>(virtualUs) / speed))
          << "speed " << speed << " at " << virtualUs;
      virtualUs = result.nextSyncUs;
    }
    h.host.StartTone(virtualUs, 77, 54'945);
    EXPECT_EQ(h.speaker.tones.back().lengthUs, static_cast<std::uint64_t>(54'945 / speed));
  }
}

// A tone asked for while the one before it sounds follows it without a gap;
// a tone asked for later stands on its own. Each starts when it is due.
TEST(PacedHost, TonesStartWhenDueAndBackToBackTonesFollowEachOther) {
  ScriptedHost h;
  struct ClockAtTone final : host::Speaker {
    explicit ClockAtTone(FakeClock& c) : clock(c) {}
    FakeClock& clock;
    std::vector<std::pair<std::uint64_t, bool>> starts;  // real moment, follows
    void Start(int, std::uint64_t, bool follows) override {
      starts.emplace_back(clock.now, follows);
    }
    void Silence() override {}
    void Hold(bool) override {}
  } speaker(h.clock);
  h.backend.speakerInUse = &speaker;
  host::PacedHost paced(h.backend, {});
  platform::PcOptions options;
  options.host = &paced;
  platform::Pc pc(std::move(options));
  pc.CheckPoint();
  const std::uint64_t start = h.clock.now - pc.clockUs();
  pc.PlayTone(77, 1);
  pc.PlayTone(107, 1);  // waits for the first
  for (int i = 0; i < 200; ++i) pc.CheckPoint();
  pc.PlayTone(57, 1);
  ASSERT_EQ(speaker.starts.size(), 3u);
  EXPECT_FALSE(speaker.starts[0].second);
  EXPECT_TRUE(speaker.starts[1].second);
  EXPECT_FALSE(speaker.starts[2].second);
  EXPECT_EQ(speaker.starts[1].first - speaker.starts[0].first, platform::TicksToMicroseconds(1));
  EXPECT_EQ(speaker.starts[2].first, start + pc.toneEndUs() - platform::TicksToMicroseconds(1));
}

// The speaker holds a join open until it hears that nothing follows: that
// is when the virtual clock passes a tone's end, never at its end, where the
// next tone may yet follow.
TEST(PacedHost, TheSpeakerHearsWhenNoToneFollows) {
  ScriptedHost h;
  NoPresses presses;
  platform::Page page;
  h.host.Sync(0, page, presses);
  h.host.StartTone(0, 1000, 5000);
  h.host.Sync(5000, page, presses);
  EXPECT_EQ(h.speaker.ended, 0);
  h.host.StartTone(5000, 1000, 5000);  // follows
  EXPECT_TRUE(h.speaker.tones.back().follows);
  h.host.Sync(10000, page, presses);
  EXPECT_EQ(h.speaker.ended, 0);
  h.host.Sync(10001, page, presses);
  EXPECT_EQ(h.speaker.ended, 1);
  h.host.Sync(20000, page, presses);
  EXPECT_EQ(h.speaker.ended, 1);
}

// --stats: a key counts from its arrival to the first present after the
// check point it was delivered at (a present at that same check point shows
// the page from before its handler ran); presents and the first frame count.
TEST(PacedHost, StatsCountKeysToTheirPresentAndThePresents) {
  host::PaceStats stats;
  host::PaceSettings settings;
  settings.stats = &stats;
  ScriptedHost h(settings);
  NoPresses presses;
  platform::Page page;
  HostEvent key = Key(PcKey::Function(10));
  key.arrivedUs = h.clock.now - 2'000;  // the system took it 2 ms ago
  h.events.script = {{0, key}};
  const std::uint64_t start = h.clock.now;
  h.host.Sync(0, page, presses);  // delivered, and the first frame
  EXPECT_EQ(stats.presents, 1u);
  EXPECT_EQ(stats.firstPresentUs, start);
  EXPECT_EQ(stats.keyToCheckPoint.count(), 1u);
  EXPECT_NEAR(stats.keyToCheckPoint.MaxMs(), 2, 0.01);
  EXPECT_EQ(stats.keyToPresent.count(), 0u);
  page.SetPixel(5, 5, 1);  // what the key's handler drew
  h.clock.now += 20'000;   // one refresh later
  h.host.Sync(20'000, page, presses);
  EXPECT_EQ(stats.presents, 2u);
  ASSERT_EQ(stats.keyToPresent.count(), 1u);
  EXPECT_NEAR(stats.keyToPresent.MaxMs(), 22, 0.01);
  EXPECT_EQ(stats.latePresents, 0u);
}

TEST(PacedHost, AfterAStallOrAPauseTheGameResumesFromNowInsteadOfRacing) {
  ScriptedHost h;
  NoPresses presses;
  platform::Page page;
  h.host.Sync(0, page, presses);
  h.host.Sync(4000, page, presses);
  // The machine stalls for a second: no sleep, and the next step is paced
  // from the moment the game came back.
  h.clock.now += 1'000'000;
  const std::uint64_t back = h.clock.now;
  h.host.Sync(8000, page, presses);
  EXPECT_EQ(h.clock.now, back);
  h.host.Sync(12000, page, presses);
  EXPECT_EQ(h.clock.now, back + 4000);
  // A short pause (shorter than a stall): the virtual clock stood still, so
  // the steps after it are paced from its end, not rushed.
  h.events.script = {{0, HostKey(KeyAction::kPause)}, {0, Key(PcKey::Character('q'))}};
  h.events.batch = 0;
  h.events.pauseUs = 100'000;
  h.host.Sync(16000, page, presses);
  EXPECT_TRUE(presses.keys.empty());
  EXPECT_EQ(h.speaker.silences, 1);
  EXPECT_EQ(h.speaker.holds, 1);
  EXPECT_FALSE(h.speaker.held);
  EXPECT_EQ(h.display.pausedShown, (std::vector<bool>{true, false}));  // said, then unsaid
  const std::uint64_t resumed = h.clock.now;
  h.host.Sync(20000, page, presses);
  EXPECT_EQ(h.clock.now, resumed + 4000);
}

// Unpaced, the game never sleeps, but lets the rest of the machine have its
// turn about once per display refresh (50 Hz here), however fast it runs.
TEST(PacedHost, UnpacedNeverSleepsAndBreathesOncePerRefresh) {
  ScriptedHost h({1.0, true});
  NoPresses presses;
  platform::Page page;
  for (std::uint64_t v = 0; v < 10'000'000; v += 20'000) {
    h.host.Sync(v, page, presses);
    h.clock.now += 1'000;  // 500 calls, 0.5 s of real time
  }
  EXPECT_EQ(h.clock.sleeps, 0);
  EXPECT_GE(h.clock.breaths, 15);
  EXPECT_LE(h.clock.breaths, 26);

  ScriptedHost paced;
  for (std::uint64_t v = 0; v < 1'000'000; v += 8'000) paced.host.Sync(v, page, presses);
  EXPECT_EQ(paced.clock.breaths, 0);
}

TEST(PacedHost, ThePageIsShownWhenChangedAtMostOncePerRefresh) {
  ScriptedHost h;
  NoPresses presses;
  platform::Page page;
  std::uint64_t v = 0;
  auto sync = [&] {
    h.host.Sync(v, page, presses);
    v += host::PacedHost::kStepUs;
  };
  sync();
  EXPECT_EQ(h.display.presents, 1);  // the first frame at once
  for (int i = 0; i < 10; ++i) sync();
  EXPECT_EQ(h.display.presents, 1);  // nothing changed
  // The page changes at every step for 50 steps; the display refreshes at
  // 50 Hz: at most one frame per refresh, and none skipped for long.
  for (int i = 0; i < 50; ++i) {
    page.SetPixel(i, 0, 1);
    sync();
  }
  const double refreshes = 50.0 * host::PacedHost::kStepUs / 20'000;
  EXPECT_LE(h.display.presents, 1 + refreshes);
  EXPECT_GE(h.display.presents, 1 + refreshes / 2);
}

// Minimised, the program sleeps: nothing is drawn, the virtual clock stands
// still and the sound card is let go, until the window is shown again.
TEST(PacedHost, AMinimisedWindowSleepsUntilShown) {
  ScriptedHost h;
  NoPresses presses;
  platform::Page page;
  h.host.Sync(0, page, presses);
  const int presents = h.display.presents;
  h.events.script = {{0, Window(HostEvent::Kind::kHidden)},
                     {0, Window(HostEvent::Kind::kRedraw)},
                     {0, Key(PcKey::Character('k'))},
                     {0, Window(HostEvent::Kind::kShown)}};
  h.events.batch = 0;
  h.events.pauseUs = 10'000'000;
  page.SetPixel(1, 1, 1);
  EXPECT_FALSE(h.host.Sync(8000, page, presses).endRequested);
  EXPECT_EQ(h.display.presents, presents + 1);  // only once shown again
  EXPECT_EQ(h.speaker.holds, 1);
  EXPECT_TRUE(h.display.pausedShown.empty());  // asleep, but not by the Pause key
  EXPECT_FALSE(h.speaker.held);
  const std::uint64_t woke = h.clock.now;
  h.host.Sync(16000, page, presses);
  EXPECT_EQ(h.clock.now, woke + 8000);  // paced from the wake, not rushed
}

// Hidden and shown again at once, as on the way to and from full screen:
// the sound goes on and the sound card is not touched.
TEST(PacedHost, AWindowHiddenForAMomentLeavesTheSoundAlone) {
  ScriptedHost h;
  NoPresses presses;
  platform::Page page;
  h.host.Sync(0, page, presses);
  h.host.StartTone(0, 1000, 100'000);
  h.events.script = {{0, Window(HostEvent::Kind::kHidden)},
                     {0, Window(HostEvent::Kind::kShown)},
                     {0, HostKey(KeyAction::kFullscreen)}};
  h.events.batch = 0;
  h.events.pauseUs = 5'000;
  EXPECT_FALSE(h.host.Sync(8000, page, presses).endRequested);
  EXPECT_EQ(h.speaker.silences, 0);
  EXPECT_EQ(h.speaker.holds, 0);
  EXPECT_EQ(h.display.toggles, 1);
}

// F12 hands the page as it stands to the display, once a press (a held
// key's repeats take no more), and never to the game.
TEST(PacedHost, F12HandsThePageToTheDisplayOncePerPress) {
  ScriptedHost h;
  NoPresses presses;
  platform::Page page;
  page.SetPixel(5, 6, 1);
  HostEvent held = HostKey(KeyAction::kScreenshot);
  held.repeat = true;
  h.events.script = {{0, HostKey(KeyAction::kScreenshot)}, {0, held}};
  h.host.Sync(0, page, presses);
  ASSERT_EQ(h.display.saved.size(), 1u);
  EXPECT_TRUE(h.display.saved[0] == page);
  EXPECT_TRUE(presses.keys.empty());
}

// The window's F12: a PNG file of the raw page under the first free name,
// never over an earlier one, named on the error stream.
TEST(ScreenshotFiles, EachPictureTakesTheFirstFreeNameAndHoldsTheRawPage) {
  tests::TempDir dir;
  dir.Write("kelvomar-2.png", "kept");
  tests::TraceCapture err;
  host::ScreenshotFiles files(dir.File(""), err.file());
  platform::Page page;
  page.SetPixel(3, 4, 1);
  files.Save(page);
  files.Save(page);
  EXPECT_TRUE(std::filesystem::exists(dir.File("kelvomar-1.png")));
  EXPECT_EQ(tests::TempDir::Read(dir.File("kelvomar-2.png")), "kept");
  EXPECT_TRUE(std::filesystem::exists(dir.File("kelvomar-3.png")));
  EXPECT_NE(err.Text().find("kelvomar-3.png"), std::string::npos) << err.Text();
  platform::Page saved;
  std::string error;
  ASSERT_TRUE(host::ReadPagePng(dir.File("kelvomar-1.png"), saved, error)) << error;
  EXPECT_TRUE(saved == page);

  host::ScreenshotFiles nowhere(dir.File("no/such/folder"), err.file());
  nowhere.Save(page);
  EXPECT_NE(err.Text().find("kelvomar: no screenshot: "), std::string::npos) << err.Text();
}

// The sound file hears the game's speaker on the virtual clock: each tone
// and silence with its moment. A pause silences only the real speaker (the
// virtual clock stands still, the tone goes on after it), so the listener
// hears nothing of it.
TEST(PacedHost, TheToneListenerHearsTheGamesSpeakerOnTheVirtualClock) {
  struct Heard final : host::ToneListener {
    std::vector<std::string> events;
    void ToneStarted(std::uint64_t atUs, int hz, std::uint64_t lengthUs) override {
      events.push_back(std::to_string(atUs) + " tone " + std::to_string(hz) + " " +
                       std::to_string(lengthUs));
    }
    void ToneSilenced(std::uint64_t atUs) override {
      events.push_back(std::to_string(atUs) + " silence");
    }
  } heard;
  ScriptedHost h({2.0, false, nullptr, &heard});  // real time at twice the speed
  NoPresses presses;
  platform::Page page;
  h.host.Sync(0, page, presses);
  h.host.StartTone(0, 1000, 100'000);
  h.events.script = {{0, HostKey(KeyAction::kPause)}, {0, Key(PcKey::Character('q'))}};
  h.events.batch = 0;
  h.events.pauseUs = 1'000'000;
  h.host.Sync(8'000, page, presses);
  EXPECT_EQ(h.speaker.silences, 1);  // the real speaker fell silent for the pause
  h.host.StartTone(8'000, 500, 20'000);
  h.host.SilenceTone(13'000);  // the break key
  EXPECT_EQ(heard.events, (std::vector<std::string>{"0 tone 1000 100000", "8000 tone 500 20000",
                                                    "13000 silence"}));
  EXPECT_EQ(h.speaker.tones.back().lengthUs, 10'000u);  // the real speaker's length
}

// When the program ends, the speaker falls silent and the display is given
// the page the program left (the page's canvas keeps showing it).
TEST(PacedHost, FinishingSilencesTheSpeakerAndLeavesTheLastPage) {
  ScriptedHost h;
  NoPresses presses;
  platform::Page page;
  h.host.Sync(0, page, presses);
  h.host.StartTone(0, 1000, 100'000);
  page.SetPixel(7, 7, 1);
  h.host.Finish(page);
  EXPECT_EQ(h.speaker.silences, 1);
  ASSERT_EQ(h.display.last.size(), 1u);
  EXPECT_TRUE(h.display.last[0] == page);
}

TEST(PacedHost, ClosingTheWindowEndsTheProgram) {
  ScriptedHost h;
  NoPresses presses;
  platform::Page page;
  h.events.script = {{0, Window(HostEvent::Kind::kQuit)}, {0, Key(PcKey::Character('a'))}};
  EXPECT_TRUE(h.host.Sync(0, page, presses).endRequested);
  EXPECT_TRUE(presses.keys.empty());
}

}  // namespace
}  // namespace kelvomar
