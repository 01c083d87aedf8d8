#include "app/window_host.h"

namespace kelvomar::app {

std::unique_ptr<platform::Host> MakeWindowHost(const Options&, std::string& error) {
  error = "the window host is not built yet; run with --headless";
  return nullptr;
}

}  // namespace kelvomar::app
