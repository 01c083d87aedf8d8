#pragma once
// Where the program's own files go on a desktop: under the folder an
// environment variable names, else under the player's home.

#include <string>
#include <string_view>

namespace kelvomar::app {

// $variable/name when the variable holds an absolute path (a relative one is
// to be ignored), else $HOME/underHome/name; "" when neither leads anywhere.
std::string XdgPath(const char* variable, std::string_view underHome, std::string_view name);

}  // namespace kelvomar::app
