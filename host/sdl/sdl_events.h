#pragma once
// SDL's event queue seen as host events: keys through the key table,
// gamepads' buttons through the pad table (pads plugged in before or during
// play), the window's comings and goings, and the end (window closed,
// SIGINT, SIGTERM, which SDL turns into a quit event).

#include <array>
#include <cstdint>

#include "host/backend.h"
#include "host/keys/pad_map.h"

struct _SDL_GameController;
union SDL_Event;

namespace kelvomar::host {

// The host-neutral name of an SDL_Keycode.
HostKey SdlKeyName(std::int32_t keycode);

// The pad table's name of an SDL_GameControllerButton.
PadButton SdlPadButton(int button);

class SdlEvents final : public EventSource {
 public:
  SdlEvents();   // SDL's video must be initialised; starts its gamepads
  ~SdlEvents() override;
  SdlEvents(const SdlEvents&) = delete;
  SdlEvents& operator=(const SdlEvents&) = delete;

  bool Poll(HostEvent& event) override;
  bool Wait(HostEvent& event, int timeoutMs) override;

 private:
  bool Translate(const SDL_Event& sdl, HostEvent& event);
  void PadAdded(int deviceIndex);
  void PadRemoved(std::int32_t instance);

  void StartPads();

  // The first polls come before the first frame; pads are looked for after.
  static constexpr int kPollsBeforePads = 2;
  int polls_ = 0;
  bool padsTried_ = false;
  bool padsStarted_ = false;
  std::array<_SDL_GameController*, 8> pads_{};  // open pads; more are ignored
};

}  // namespace kelvomar::host
