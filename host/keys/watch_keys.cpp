/*
 * Turns a real key into a watching command by searching one fixed table in order; a key not in the
 * table, or any key pressed with Ctrl or Alt held, gives the empty command of kind kNone.
 */
#include "host/keys/watch_keys.h"

#include <array>

namespace kelvomar::host {

namespace {

using Kind = WatchCommand::Kind;

struct WatchKeyRow {
  HostKey key;
  WatchCommand command;
};

constexpr auto kWatchKeys = std::to_array<WatchKeyRow>({
    {HostKey::kSpace, {Kind::kPauseOrPlay, 0}},
    {HostKey::kLeft, {Kind::kSeekBy, -5 * kSecondUs}},
    {HostKey::kRight, {Kind::kSeekBy, 5 * kSecondUs}},
    {HostKey::kPageUp, {Kind::kSeekBy, -60 * kSecondUs}},
    {HostKey::kPageDown, {Kind::kSeekBy, 60 * kSecondUs}},
    {HostKey::kHome, {Kind::kSeekTo, 0}},
    {HostKey::kEnd, {Kind::kSeekToEnd, 0}},
    {CharacterKey('1'), {Kind::kSpeed, 1}},
    {CharacterKey('2'), {Kind::kSpeed, 2}},
    {CharacterKey('4'), {Kind::kSpeed, 4}},
    {CharacterKey('8'), {Kind::kSpeed, 8}},
    {CharacterKey('t'), {Kind::kTakeOver, 0}},
});

}  // namespace

WatchCommand MapWatchKey(HostKey key, KeyMods mods) {
  // Shift and Caps Lock are not checked, so Shift with an arrow still seeks.
  if (mods.ctrl || mods.alt) {
    return {};
  }
  for (const WatchKeyRow& row : kWatchKeys) {
    if (row.key == key) {
      return row.command;
    }
  }
  return {};
}

}  // namespace kelvomar::host
