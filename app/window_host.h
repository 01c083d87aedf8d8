#pragma once
// The window host, made from the command line. Kept apart so that the rest
// of the program needs no SDL.

#include <memory>
#include <string>

#include "app/options.h"
#include "platform/host.h"

namespace kelvomar::app {

// Opens the window host, or returns nullptr with one line in error when the
// host cannot start (no display, and so on).
std::unique_ptr<platform::Host> MakeWindowHost(const Options& options, std::string& error);

}  // namespace kelvomar::app
