#pragma once
// The headless host: no window, no sound, no keys of its own, and no pacing;
// virtual time simply jumps. It looks up now and then only to see whether
// SIGINT or SIGTERM asked the program to end, so that an interrupted run
// still ends as the panic key does and finishes its trace and screenshot.
// Host difference: the old PC had no signals to end a program by.

#include <signal.h>

#include <array>
#include <cstdint>

#include "platform/host.h"

namespace kelvomar::host {

class HeadlessHost final : public platform::Host {
 public:
  // Handles SIGINT and SIGTERM for as long as it lives (one headless host at
  // a time); a signal that was ignored when the program started stays ignored.
  HeadlessHost();
  ~HeadlessHost() override;
  HeadlessHost(const HeadlessHost&) = delete;
  HeadlessHost& operator=(const HeadlessHost&) = delete;

  platform::SyncResult Sync(std::uint64_t nowUs, const platform::Page& page,
                            platform::PressSink& presses) override;
  void StartTone(int, std::uint64_t) override {}
  void SilenceTone() override {}

 private:
  std::array<struct sigaction, 2> previous_{};
};

}  // namespace kelvomar::host
