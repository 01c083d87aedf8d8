// The web build's window: the page.

#include "app/window.h"
#include "host/web/web_backend.h"

namespace kelvomar::app {

std::unique_ptr<host::Backend> MakeWindowBackend(const Options& options, host::PaceStats*,
                                                 std::string&) {
  return host::MakeWebBackend(options.scaling);
}

}  // namespace kelvomar::app
