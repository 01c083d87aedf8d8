#pragma once
// The settings file: "name = value" lines named as the window's long options
// (settings are read over the defaults, and the command line is read over
// them), and the window's full screen and size, remembered there at exit.
// A bad line or an unreadable file costs one warning, never the game.

#include <cstdio>
#include <string>

#include "app/options.h"

namespace kelvomar::app {

// $XDG_CONFIG_HOME/kelvomar/kelvomar.conf, else ~/.config/kelvomar/kelvomar.conf;
// "" when neither variable leads anywhere.
std::string DefaultSettingsPath();

// Reads the file at path into options. A missing file is fine unless named
// (--config); each bad line is one warning on err naming the file and the
// line, and is ignored.
void ReadSettings(const std::string& path, bool named, Options& options, std::FILE* err);

struct RememberedWindow {
  bool fullscreen = false;
  WindowSize size;  // the window's size when not full screen
};

// Writes the window's state into the file at path, keeping every other line
// as it was; through a temporary file and a rename, so that the file is
// always whole. Writes nothing when nothing changed. On failure says so on
// err and returns false.
bool RememberWindow(const std::string& path, const RememberedWindow& window, std::FILE* err);

}  // namespace kelvomar::app
