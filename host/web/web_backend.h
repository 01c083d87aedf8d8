#pragma once
// The web page's backend: the page's canvas, Web Audio and the browser's
// keys, the parts the paced host drives, through the page's own script
// (web/kelvomar-page.js). The game keeps its blocking loop: built with
// Asyncify, the host's waits hand the browser its turn and resume when it is
// over.

#include <memory>

#include "host/backend.h"
#include "host/picture/picture.h"

namespace kelvomar::host {

// The palette and the sound come from the page, where the player can change
// them while playing. When the program ends the page keeps its last picture.
std::unique_ptr<Backend> MakeWebBackend(Scaling scaling);

}  // namespace kelvomar::host
