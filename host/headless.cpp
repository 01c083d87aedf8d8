#include "host/headless.h"

#include <csignal>

namespace kelvomar::host {

namespace {

// Set by the signal handler, read at the next look. A signal handler can
// reach nothing else, so this one flag lives outside every object.
volatile std::sig_atomic_t gEndSignal = 0;

extern "C" void OnEndSignal(int) { gEndSignal = 1; }

constexpr std::array<int, 2> kSignals = {SIGINT, SIGTERM};

}  // namespace

HeadlessBackend::HeadlessBackend() {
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

HeadlessBackend::~HeadlessBackend() {
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    sigaction(kSignals[i], &previous_[i], nullptr);
  }
}

bool HeadlessBackend::EndSignals::Poll(HostEvent& event) {
  if (gEndSignal == 0) {
    return false;
  }
  event = {HostEvent::Kind::kQuit, {}, false};
  return true;
}

}  // namespace kelvomar::host
