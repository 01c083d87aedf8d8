#pragma once
// The player's window as a backend for the paced host, made from the
// command line: SDL2's window natively (window_sdl.cpp), the page in the web
// build (window_web.cpp). Kept apart so that the rest of the program needs
// no SDL.

#include <memory>
#include <string>

#include "app/options.h"
#include "host/backend.h"
#include "host/paced/pace_stats.h"

namespace kelvomar::app {

// Opens the window, or returns nullptr with one line in error when it
// cannot (no display, and so on). stats, if given, counts the window's pace
// (--stats).
std::unique_ptr<host::Backend> MakeWindowBackend(const Options& options, host::PaceStats* stats,
                                                 std::string& error);

}  // namespace kelvomar::app
