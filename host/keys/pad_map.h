#pragma once
// Gamepad buttons become the old PC's keys here, through one fixed table
// that plays the whole game with a pad alone. The host knows no rules of the
// game, so the table is the same at the title, in the instructions and in
// play. Buttons are named by their place on the pad (south is A on most).

#include <cstdint>

#include "host/keys/key_map.h"

namespace kelvomar::host {

enum class PadButton : std::uint8_t {
  kSouth, kEast, kWest, kNorth,  // the four face buttons
  kBack, kGuide, kStart,
  kLeftStick, kRightStick, kLeftShoulder, kRightShoulder,
  kUp, kDown, kLeft, kRight,     // the D-pad
  kOther,
};

// What a button does: a key of the old PC, the host's Pause, or nothing.
MappedKey MapPadButton(PadButton button);

}  // namespace kelvomar::host
