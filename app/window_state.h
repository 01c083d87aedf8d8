#pragma once
// What the window remembers from one run to the next: full screen, and the
// size the player dragged it to. It is the program's own file,
// $XDG_STATE_HOME/kelvomar/window.state, apart from the player's settings.
// Only what the player changed in the window is remembered: a --size or
// --fullscreen typed for one run is not. At start the remembered state lies
// under the settings file and the command line, so the player's explicit
// choices win: a remembered size counts only when neither names a size or
// a scale, remembered full screen only when neither names fullscreen.

#include <cstdio>
#include <optional>
#include <string>

#include "app/options.h"
#include "host/backend.h"

namespace kelvomar::app {

// What is remembered: each part only once the player changed it.
struct RememberedWindow {
  std::optional<bool> fullscreen;
  std::optional<WindowSize> size;
  bool operator==(const RememberedWindow&) const = default;
};

// $XDG_STATE_HOME/kelvomar/window.state, else ~/.local/state/kelvomar/window.state;
// "" when neither variable leads anywhere.
std::string DefaultStatePath();

// The state remembered at path: nothing when the file is missing; a bad line
// or an unreadable file is one warning on err (none when err is null).
RememberedWindow ReadRememberedWindow(const std::string& path, std::FILE* err);

// The remembered state set over the options, as the run's start takes it.
void ApplyRemembered(const RememberedWindow& remembered, Options& options);

// What is remembered after a run that began as started and ended as ended:
// what the player changed in it, over what was remembered before.
RememberedWindow AfterRun(const RememberedWindow& before, const host::WindowState& started,
                          const host::WindowState& ended);

// Writes the state to path whole or not at all: a temporary file in the same
// folder, synced, renamed over the old one, the folder synced (folders made
// as needed, private to the player). Writes nothing when the file already
// says the same, and never replaces what is not a plain file (a symlink, a
// device). On failure says so in one line on err and returns false.
bool WriteRememberedWindow(const std::string& path, const RememberedWindow& remembered,
                           std::FILE* err);

// At the end of a window's run: reads what is remembered at path now, sets
// over it what the player changed, writes it back.
bool RememberWindow(const std::string& path, const host::WindowState& started,
                    const host::WindowState& ended, std::FILE* err);

}  // namespace kelvomar::app
