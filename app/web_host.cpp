// The web build's window: the page.

#include "app/window_host.h"
#include "host/web/web_host.h"

namespace kelvomar::app {

std::unique_ptr<platform::Host> MakeWindowHost(const Options& options, std::string&) {
  host::WebSettings settings;
  settings.scaling = options.scaling;
  settings.speed = options.speed;
  settings.unpaced = options.unpaced;
  return host::MakeWebHost(settings);
}

}  // namespace kelvomar::app
