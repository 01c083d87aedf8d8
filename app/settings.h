#pragma once
// The settings file: "name = value" lines named as the window's long options,
// read over the defaults (and the window's remembered state), the command
// line read over them. The file is the player's: the program reads it and
// never writes it. A bad line or an unreadable file costs one warning, never
// the game.

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "app/options.h"

namespace kelvomar::app {

// $XDG_CONFIG_HOME/kelvomar/kelvomar.conf, else ~/.config/kelvomar/kelvomar.conf;
// "" when neither variable leads anywhere.
std::string DefaultSettingsPath();

// Reads the file at path into options. A missing file is fine unless named
// (--config); each bad line is one warning on err naming the file and the
// line, and is ignored.
void ReadSettings(const std::string& path, bool named, Options& options, std::FILE* err);

// Takes one "name = value" line: "" when taken, else what is wrong, in one line.
using SetLine = std::function<std::string(std::string_view name, std::string_view value)>;

// The reading under ReadSettings, for any file of "name = value" lines, '#'
// for comments: each line goes to set. Warnings as ReadSettings gives them;
// none at all when err is null.
void ReadNameValueFile(const std::string& path, bool named, const SetLine& set, std::FILE* err);

}  // namespace kelvomar::app
