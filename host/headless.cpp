#include "host/headless.h"

#include <array>
#include <csignal>

namespace kelvomar::host {

namespace {

// Set by the signal handler, read at the next look. A signal handler can
// reach nothing else, so this one flag lives outside every object.
volatile std::sig_atomic_t gEndSignal = 0;

extern "C" void OnEndSignal(int) { gEndSignal = 1; }

constexpr std::array<int, 2> kSignals = {SIGINT, SIGTERM};
// Virtual time between looks: a few frames of play, far below a human's notice
// at any speed the headless host runs.
constexpr std::uint64_t kLookEveryUs = 100'000;

}  // namespace

HeadlessHost::HeadlessHost() {
  gEndSignal = 0;
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    sigaction(kSignals[i], nullptr, &previous_[i]);
    if (previous_[i].sa_handler != SIG_IGN) {
      sigaction(kSignals[i], &action, nullptr);
    }
  }
}

HeadlessHost::~HeadlessHost() {
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    sigaction(kSignals[i], &previous_[i], nullptr);
  }
}

platform::SyncResult HeadlessHost::Sync(std::uint64_t nowUs, const platform::Page&,
                                        platform::PressSink&) {
  return {nowUs + kLookEveryUs, gEndSignal != 0};
}

}  // namespace kelvomar::host
