#pragma once
// SDL's event queue seen as host events: keys through the key table, the
// window's comings and goings, and the end (window closed, SIGINT, SIGTERM,
// which SDL turns into a quit event).

#include "host/sdl/host_parts.h"

namespace kelvomar::host {

class SdlEvents final : public EventSource {
 public:
  SdlEvents();
  bool Poll(HostEvent& event) override;
  bool Wait(HostEvent& event, int timeoutMs) override;
};

}  // namespace kelvomar::host
