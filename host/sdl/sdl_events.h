#pragma once
// SDL's event queue seen as host events: keys through the key table, the
// window's comings and goings, and the end (window closed, SIGINT, SIGTERM,
// which SDL turns into a quit event).

#include <cstdint>

#include "host/paced/host_parts.h"

namespace kelvomar::host {

// The host-neutral name of an SDL_Keycode.
HostKey SdlKeyName(std::int32_t keycode);

class SdlEvents final : public EventSource {
 public:
  SdlEvents();
  bool Poll(HostEvent& event) override;
  bool Wait(HostEvent& event, int timeoutMs) override;
};

}  // namespace kelvomar::host
