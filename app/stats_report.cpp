/*
 * Prints the --stats report on err at exit: one line of run times, then, when the window's pace
 * figures are given, the first frame and late presents, three delay distributions and the audio
 * underrun count. CpuSeconds supplies the CPU figure from getrusage.
 */
#include "app/stats_report.h"

#include <sys/resource.h>

namespace kelvomar::app {

namespace {

void Delays(std::FILE* err, const char* what, const char* unit, const host::Latencies& d) {
  // An empty distribution prints "none" rather than percentiles of nothing.
  if (d.count() == 0) {
    std::fprintf(err, "kelvomar: stats: %s: none\n", what);
    return;
  }
  std::fprintf(err, "kelvomar: stats: %s (%llu %s): median %.1f ms, 95%% %.1f ms, max %.1f ms\n",
               what, static_cast<unsigned long long>(d.count()), unit, d.PercentileMs(0.5),
               d.PercentileMs(0.95), d.MaxMs());
}

}  // namespace

double CpuSeconds() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) {
    // A failed query reads as zero CPU, so the share shows 0%.
    return 0;
  }
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void ReportStats(std::FILE* err, const RunFigures& run, const host::PaceStats* pace) {
  // For example, 1.5 s CPU over 3 s real is 50%; zero real time gives 0 instead of a division by
  // zero.
  const double share = run.realSeconds > 0 ? 100 * run.cpuSeconds / run.realSeconds : 0;
  std::fprintf(err,
               "kelvomar: stats: %.3f s real, %.3f s virtual, %.3f s CPU (%.1f%% of one core)\n",
               run.realSeconds, run.virtualSeconds, run.cpuSeconds, share);
  if (pace == nullptr) {
    return;
  }
  // The first-frame line is printed only once at least one page was presented.
  if (pace->presents != 0) {
    // Both times are microseconds on the paced host's clock; dividing by 1000 gives milliseconds.
    std::fprintf(err,
                 "kelvomar: stats: first frame %.1f ms after start; %llu pages presented, %llu "
                 "later than one display refresh\n",
                 static_cast<double>(pace->firstPresentUs - run.startUs) / 1000,
                 static_cast<unsigned long long>(pace->presents),
                 static_cast<unsigned long long>(pace->latePresents));
  }
  Delays(err, "key to check point", "keys", pace->keyToCheckPoint);
  Delays(err, "key to the first present after it", "keys", pace->keyToPresent);
  Delays(err, "tone to its first sample in the sound card's buffer", "tones",
         pace->toneToSample);
  std::fprintf(err, "kelvomar: stats: audio underruns: %llu\n",
               static_cast<unsigned long long>(pace->audioUnderruns));
}

}  // namespace kelvomar::app
