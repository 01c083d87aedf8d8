#pragma once
// Watching a kept game: the commands that move through it, and the keys
// that give them, one table for every host (the window's keys and the
// page's alike). While a game is watched the game itself reads no live key,
// so these keys mean only this; Pause, Alt+Enter and F12 keep the host's
// meanings.

#include <cstdint>

#include "host/keys/key_map.h"

namespace kelvomar::host {

struct WatchCommand {
  enum class Kind : std::uint8_t {
    kNone,
    kPauseOrPlay,  // pause, or go on when paused
    kSeekBy,       // value: microseconds of play, back when negative
    kSeekTo,       // value: microseconds of play from the start
    kSeekToEnd,
    kSpeed,        // value: 1, 2, 4 or 8 times the game's own pace
    kTakeOver,     // the player has the keys from this moment on
  };
  Kind kind = Kind::kNone;
  std::int64_t value = 0;
  bool operator==(const WatchCommand&) const = default;
};

inline constexpr std::int64_t kSecondUs = 1'000'000;

// Space pauses and goes on; Left and Right seek back and forth 5 seconds,
// Page Up and Page Down a minute; Home goes to the start and End to the
// end; 1, 2, 4 and 8 set the speed; T takes over. Keys with Ctrl or Alt
// held are none of these.
WatchCommand MapWatchKey(HostKey key, KeyMods mods);

}  // namespace kelvomar::host
