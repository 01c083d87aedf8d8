#include "app/xdg_path.h"

#include <cstdlib>

namespace kelvomar::app {

std::string XdgPath(const char* variable, std::string_view underHome, std::string_view name) {
  const char* folder = std::getenv(variable);
  if (folder != nullptr && folder[0] == '/') {
    return std::string(folder) + "/" + std::string(name);
  }
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') {
    return std::string(home) + "/" + std::string(underHome) + "/" + std::string(name);
  }
  return {};
}

}  // namespace kelvomar::app
