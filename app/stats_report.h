#pragma once
// --stats: the report on standard error at exit.

#include <cstdint>
#include <cstdio>

#include "host/paced/pace_stats.h"

namespace kelvomar::app {

struct RunFigures {
  double realSeconds = 0;
  double virtualSeconds = 0;
  double cpuSeconds = 0;
  std::uint64_t startUs = 0;  // the program's start, on the paced host's clock
};

// Seconds of CPU this process has used so far, user and system.
double CpuSeconds();

// pace: the window's figures, or nullptr for a headless run.
void ReportStats(std::FILE* err, const RunFigures& run, const host::PaceStats* pace);

}  // namespace kelvomar::app
