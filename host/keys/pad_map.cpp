#include "host/keys/pad_map.h"

#include <array>
#include <utility>

namespace kelvomar::host {

namespace {

using platform::PcKey;

constexpr MappedKey Game(PcKey key) { return {KeyAction::kGame, key}; }

// The whole game from a pad. South drops a charge in play, and as any key
// turns the instructions' pages; north and east answer the title's question
// (Y: instructions, N: straight to play); the D-pad's up and down set the
// speed; Back is the panic key; Start pauses, and any button goes on.
constexpr auto kPadTable = std::to_array<std::pair<PadButton, MappedKey>>({
    {PadButton::kSouth, Game(PcKey::Function(10))},
    {PadButton::kNorth, Game(PcKey::Character('Y'))},
    {PadButton::kEast, Game(PcKey::Character('N'))},
    {PadButton::kUp, Game(PcKey::Up())},
    {PadButton::kDown, Game(PcKey::Down())},
    {PadButton::kBack, Game(PcKey::Function(5))},
    {PadButton::kStart, {KeyAction::kPause, {}}},
});

}  // namespace

MappedKey MapPadButton(PadButton button) {
  for (const auto& [pad, mapped] : kPadTable) {
    if (pad == button) {
      return mapped;
    }
  }
  return {};
}

}  // namespace kelvomar::host
