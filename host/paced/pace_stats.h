#pragma once
// What --stats reports at exit: how the window kept pace. Counted by the
// paced host and the speaker as the game runs, into room taken once at the
// start, so that counting allocates nothing in the main loop.

#include <cstdint>
#include <vector>

namespace kelvomar::host {

// Delays, kept as a histogram in tenths of a millisecond (to 2 s; beyond
// that in one last bin), for the median, the 95th percentile and the maximum.
class Latencies {
 public:
  Latencies() : bins_(kBins + 1, 0) {}
  void Add(std::uint64_t us);
  std::uint64_t count() const { return count_; }
  // The delay that `share` (0..1) of them stay within, in ms.
  double PercentileMs(double share) const;
  double MaxMs() const { return static_cast<double>(maxUs_) / 1000; }

 private:
  static constexpr int kBinUs = 100;
  static constexpr int kBins = 20'000;
  std::vector<std::uint32_t> bins_;
  std::uint64_t count_ = 0;
  std::uint64_t maxUs_ = 0;
};

struct PaceStats {
  std::uint64_t firstPresentUs = 0;  // the first frame's real moment (the Clock's); 0: none
  std::uint64_t presents = 0;
  std::uint64_t latePresents = 0;  // shown more than one refresh after the page changed
  Latencies keyToCheckPoint;       // a key's arrival in the host to its delivery
  Latencies keyToPresent;          // ... to the first present after that
  Latencies toneToSample;          // a tone's request to its first sample in the device's buffer
  std::uint64_t audioUnderruns = 0;  // blocks the device asked for later than it had sound
};

}  // namespace kelvomar::host
