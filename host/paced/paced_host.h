#pragma once
// The one host the platform talks to, whatever the backend: it keeps real
// time in step with the virtual clock, hands key presses to the platform at
// check points, shows the page at the display's rate, sends tones to the
// speaker, and knows the host's own keys (Pause, Alt+Enter, F12). It drives
// the parts of one backend (host/backend.h): the window's, the web page's,
// the headless run's, or a test's scripts.

#include <array>
#include <cstdint>

#include "host/backend.h"
#include "host/paced/pace_stats.h"
#include "host/paced/watching.h"
#include "platform/host.h"

namespace kelvomar::host {

struct PaceSettings {
  // The speeds a player can use: slower, a tone would last minutes; faster,
  // the pace is no longer worth keeping (--speed max is for that).
  static constexpr double kSlowest = 0.05;
  static constexpr double kFastest = 100.0;

  double speed = 1.0;          // virtual seconds per real second, kSlowest to kFastest
  bool unpaced = false;        // --speed max, and the headless run: never sleep
  PaceStats* stats = nullptr;  // --stats: counted here, or not at all
  ToneListener* tones = nullptr;  // told of every tone; outlives the host
  // A game watched: the game's own keys go nowhere, the watching keys move
  // through it, and Sync throws RunAgain when it is to be run again.
  Watching* watching = nullptr;
};

class PacedHost final : public platform::Host {
 public:
  // Real time between two calls of Sync while the game runs.
  static constexpr std::uint64_t kStepUs = 8'000;
  // Further behind than this and the game resumes from now instead of racing.
  static constexpr std::uint64_t kStallUs = 250'000;

  // The backend outlives the paced host.
  PacedHost(Backend& backend, PaceSettings settings);

  platform::SyncResult Sync(std::uint64_t nowUs, const platform::Page& page,
                            platform::PressSink& presses) override;
  void StartTone(std::uint64_t nowUs, int hz, std::uint64_t lengthUs) override;
  void SilenceTone(std::uint64_t nowUs) override;

  // The program has ended on this page: the speaker falls silent, and a
  // display that stays on screen shows the page as the program left it.
  void Finish(const platform::Page& page);

  // A watched game's run stopped at its end, on page: waits for the
  // watcher. True when the game is to be run again, false to stop (the
  // window closed).
  bool WatchedToEnd(const platform::Page& page);
  // The watching is over (the player took the game over): keys are live,
  // and the game goes at the player's pace, whatever the watcher's speed.
  void StopWatching();

 private:
  void Handle(const HostEvent& event, const platform::Page& page, platform::PressSink& presses);
  void HandleWindow(HostEvent::Kind kind);
  void Suspend(const platform::Page& page);
  void SilenceSpeaker();
  bool HiddenBriefly();
  void PresentIfDue(const platform::Page& page, std::uint64_t realUs);
  void Pace(std::uint64_t nowUs);
  void Breathe(std::uint64_t realUs);
  void CountDelivery(const HostEvent& event);
  void CountPresent(std::uint64_t now, std::uint64_t refreshUs);
  void CountKeysShown(std::uint64_t now);
  void ArriveWatching(const platform::Page& page);
  void ShowArrival(const platform::Page& page);
  void HandleWatch(const WatchCommand& command, bool repeat);
  void ShowWatchStatus();
  bool WaitWatching(const platform::Page& page, platform::PressSink& presses);
  void SavePicture(const platform::Page& page);
  bool PictureAwaitsRun() const;

  EventSource& events_;
  Display& display_;
  Speaker& speaker_;
  Clock& clock_;
  PaceSettings settings_;
  PaceSettings playersPace_;  // as given: the pace of a game taken over

  bool anchored_ = false;          // real and virtual time tied together
  std::uint64_t anchorRealUs_ = 0;
  std::uint64_t anchorVirtualUs_ = 0;
  std::uint64_t nextPumpUs_ = 0;
  std::uint64_t nextPresentUs_ = 0;
  std::uint64_t nextBreathUs_ = 0;
  bool hidden_ = false;
  bool redraw_ = true;             // the window needs the page even if unchanged
  bool paused_ = false;
  bool keyDelivered_ = false;  // a game key was delivered in this call of Sync
  bool keyAnswerDue_ = false;  // ... in an earlier one: show its effect at once
  bool endRequested_ = false;
  Watching* watching_;
  bool runAgain_ = false;          // the watched game is to be run again
  bool overlayDue_ = false;        // the watching controls changed
  WatchStatus watchShown_;         // ... as last shown
  // Where keys would go while no game runs (a watched game at its end).
  struct Discard final : platform::PressSink {
    void Press(platform::PcKey) override {}
  } discarded_;
  std::uint64_t lastSyncUs_ = 0;   // virtual moment of the latest Sync
  bool toneSounding_ = false;      // a tone was started and not silenced
  std::uint64_t toneEndUs_ = 0;    // its virtual end
  platform::Page shown_;           // the page as last presented
  // For --stats: when the screen last showed the page as it stood, and the
  // keys delivered since the last present (their arrivals).
  std::uint64_t upToDateUs_ = 0;  // when the screen was last seen to show the page
  std::array<std::uint64_t, 16> keysAwaitingPresent_{};
  int keysAwaiting_ = 0;
  int keysFresh_ = 0;  // of them, those delivered in this call of Sync
};

}  // namespace kelvomar::host
