/*
 * Counts delays into the histogram and reads percentiles back by walking its bins in order.
 */
#include "host/paced/pace_stats.h"

#include <algorithm>

namespace kelvomar::host {

void Latencies::Add(std::uint64_t us) {
  // Delays of 2 s or more share the last bin; 250 µs goes to bin 2.
  const auto bin = static_cast<std::size_t>(std::min<std::uint64_t>(us / kBinUs, kBins));
  ++bins_[bin];
  ++count_;
  maxUs_ = std::max(maxUs_, us);
}

double Latencies::PercentileMs(double share) const {
  if (count_ == 0) {
    return 0;
  }
  // The rank sought: share 0.5 of five delays gives 0.5*4+1, the 3rd.
  const auto wanted = static_cast<std::uint64_t>(share * static_cast<double>(count_ - 1)) + 1;
  std::uint64_t seen = 0;
  for (std::size_t bin = 0; bin < bins_.size(); ++bin) {
    seen += bins_[bin];
    if (seen >= wanted) {
      // The bin's upper edge, but never above the largest delay seen.
      return std::min(static_cast<double>((bin + 1) * kBinUs) / 1000, MaxMs());
    }
  }
  return MaxMs();
}

}  // namespace kelvomar::host
