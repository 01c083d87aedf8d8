#include "app/xdg_path.h"

#include <cstdlib>

namespace kelvomar::app {

namespace {

// A folder as a variable gives it, without the slashes it may end in, so
// that the paths made from it (and named in messages) have none doubled.
std::string Folder(const char* value) {
  std::string_view folder = value;
  while (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
  return std::string(folder);
}

}  // namespace

std::string XdgPath(const char* variable, std::string_view underHome, std::string_view name) {
  const char* folder = std::getenv(variable);
  if (folder != nullptr && folder[0] == '/') {
    return Folder(folder) + "/" + std::string(name);
  }
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') {
    return Folder(home) + "/" + std::string(underHome) + "/" + std::string(name);
  }
  return {};
}

}  // namespace kelvomar::app
