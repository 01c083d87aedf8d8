#pragma once
// Runs the whole program for a parsed command line and gives the exit code:
// 0 the program ended (or the headless limit was reached), 1 the host could
// not start, 2 a bad replay script or an output file that cannot be opened.

#include <cstdio>

#include "app/options.h"

namespace kelvomar::app {

int Run(const Options& options, std::FILE* err);

// The whole entry: parses argv, prints usage, version or errors, runs.
int Main(int argc, const char* const* argv);

}  // namespace kelvomar::app
