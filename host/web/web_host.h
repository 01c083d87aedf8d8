#pragma once
// The web page's host: the page's canvas, Web Audio and the browser's keys
// under the paced host, through the page's own script (web/kelvomar.js). The
// game keeps its blocking loop: built with Asyncify, the host's waits hand
// the browser its turn and resume when it is over.

#include <memory>

#include "host/picture/picture.h"
#include "platform/host.h"

namespace kelvomar::host {

struct WebSettings {
  Scaling scaling = Scaling::kSharp;
  double speed = 1.0;    // virtual seconds per real second
  bool unpaced = false;  // speed=max
};

// The palette and the sound come from the page, where the player can change
// them while playing. When the host is destroyed the page keeps the last
// picture, as the program left it.
std::unique_ptr<platform::Host> MakeWebHost(const WebSettings& settings);

}  // namespace kelvomar::host
