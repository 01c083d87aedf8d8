#pragma once
// The host a player meets, apart from the front end itself: it keeps real
// time in step with the virtual clock, hands key presses to the platform at
// check points, shows the page at the display's rate, sends tones to the
// speaker, and knows the host's own keys (Pause, Alt+Enter, F12). The
// window's and the web page's units plug into it through host_parts.h, and
// tests plug in scripts.

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "host/paced/host_parts.h"
#include "host/paced/pace_stats.h"
#include "platform/host.h"

namespace kelvomar::host {

struct PaceSettings {
  double speed = 1.0;            // virtual seconds per real second
  bool unpaced = false;          // --speed max: never sleep
  std::FILE* err = stderr;       // screenshot names and failures
  std::string screenshotFolder;  // "" for the current folder
  PictureSaver* pictures = nullptr;  // F12 saves here instead of into the folder
  PaceStats* stats = nullptr;    // --stats: counted here, or not at all
};

class PacedHost final : public platform::Host {
 public:
  // Real time between two calls of Sync while the game runs.
  static constexpr std::uint64_t kStepUs = 8'000;
  // Further behind than this and the game resumes from now instead of racing.
  static constexpr std::uint64_t kStallUs = 250'000;

  PacedHost(EventSource& events, Display& display, Speaker& speaker, Clock& clock,
            PaceSettings settings);

  platform::SyncResult Sync(std::uint64_t nowUs, const platform::Page& page,
                            platform::PressSink& presses) override;
  void StartTone(int hz, std::uint64_t lengthUs) override;
  void SilenceTone() override;

 private:
  void Handle(const HostEvent& event, const platform::Page& page, platform::PressSink& presses);
  void HandleWindow(HostEvent::Kind kind);
  void Suspend(const platform::Page& page);
  bool HiddenBriefly();
  void PresentIfDue(const platform::Page& page, std::uint64_t realUs);
  void Pace(std::uint64_t nowUs);
  void Breathe(std::uint64_t realUs);
  void Screenshot(const platform::Page& page);
  void CountDelivery(const HostEvent& event);
  void CountPresent(std::uint64_t now, std::uint64_t refreshUs);
  void CountKeysShown(std::uint64_t now);

  EventSource& events_;
  Display& display_;
  Speaker& speaker_;
  Clock& clock_;
  PaceSettings settings_;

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
