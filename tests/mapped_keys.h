#pragma once
// What the key table gives, written briefly for the tables of cases of the
// window's and the web page's key tests.

#include "host/keys/key_map.h"

namespace kelvomar::tests {

inline host::MappedKey Game(platform::PcKey key) { return {host::KeyAction::kGame, key}; }
inline host::MappedKey Char(char c) { return Game(platform::PcKey::Character(c)); }
inline host::MappedKey Host(host::KeyAction action) { return {action, platform::PcKey{}}; }

constexpr host::KeyMods kNone{};
constexpr host::KeyMods kShift{true, false, false, false};
constexpr host::KeyMods kCtrl{false, true, false, false};
constexpr host::KeyMods kAlt{false, false, true, false};
constexpr host::KeyMods kCaps{false, false, false, true};
constexpr host::KeyMods kShiftCaps{true, false, false, true};
constexpr host::KeyMods kAll{true, true, true, false};

}  // namespace kelvomar::tests
