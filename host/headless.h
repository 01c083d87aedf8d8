#pragma once
// The headless backend: no window, no sound, no keys of its own. Driven
// unpaced, virtual time simply jumps. Its only event is the end: SIGINT or
// SIGTERM, so that an interrupted run still ends as the panic key does and
// finishes its trace and screenshot.
// Host difference: the old PC had no signals to end a program by.

#include <signal.h>

#include <array>

#include "host/backend.h"
#include "host/steady_clock.h"

namespace kelvomar::host {

class HeadlessBackend final : public Backend {
 public:
  // Handles SIGINT and SIGTERM for as long as it lives (one headless backend
  // at a time); a signal that was ignored when the program started stays
  // ignored.
  HeadlessBackend();
  ~HeadlessBackend() override;
  HeadlessBackend(const HeadlessBackend&) = delete;
  HeadlessBackend& operator=(const HeadlessBackend&) = delete;

  EventSource& events() override { return signals_; }
  Display& display() override { return display_; }
  Speaker& speaker() override { return speaker_; }
  Clock& clock() override { return clock_; }

 private:
  class EndSignals final : public EventSource {
   public:
    bool Poll(HostEvent& event) override;
    bool Wait(HostEvent& event, int) override { return Poll(event); }
  };
  class NoDisplay final : public Display {
   public:
    void Present(const platform::Page&, bool) override {}
    void ToggleFullscreen() override {}
    double RefreshHz() const override { return 60; }
    void SavePicture(const platform::Page&, std::uint64_t) override {}
  };

  std::array<struct sigaction, 2> previous_{};
  EndSignals signals_;
  NoDisplay display_;
  SilentSpeaker speaker_;
  SteadyClock clock_;
};

}  // namespace kelvomar::host
