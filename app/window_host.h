#pragma once
// The window host, made from the command line. Kept apart so that the rest
// of the program needs no SDL.

#include <memory>
#include <string>

#include "app/options.h"
#include "app/settings.h"
#include "host/paced/pace_stats.h"
#include "platform/host.h"

namespace kelvomar::app {

class WindowHost : public platform::Host {
 public:
  // Full screen or not, and the window's size out of full screen, as they
  // are now: remembered in the settings file at exit.
  virtual RememberedWindow Window() const = 0;
};

// Opens the window host, or returns nullptr with one line in error when the
// host cannot start (no display, and so on).
// stats, if given, counts the window's pace (--stats).
std::unique_ptr<WindowHost> MakeWindowHost(const Options& options, host::PaceStats* stats,
                                           std::string& error);

}  // namespace kelvomar::app
