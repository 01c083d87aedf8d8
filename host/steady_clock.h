#pragma once
// Real time for the paced host and the speaker: a monotonic clock in
// microseconds, and sleeping that really sleeps.

#include <chrono>
#include <cstdint>
#include <thread>

#include "host/backend.h"

namespace kelvomar::host {

class SteadyClock final : public Clock {
 public:
  static std::uint64_t Now() {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(since).count());
  }
  std::uint64_t NowUs() override { return Now(); }
  void SleepUntilUs(std::uint64_t us) override {
    const std::uint64_t now = Now();
    if (us > now) {
      std::this_thread::sleep_for(std::chrono::microseconds(us - now));
    }
  }
};

}  // namespace kelvomar::host
