#pragma once
// The summary of a game: one line that other tools read and a score table
// can trust, since the presses prove it:
//   score S submarines K checkpoints N seconds T end E page H
// S the score, K the submarines sunk, N the last check point run, T the
// virtual seconds of play with one decimal, E how the program ended (F5,
// Break, Quit, or cut when it had not ended), H the SHA-256 of the final page
// in lower-case hex. Keep the form exactly.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/game_state.h"
#include "platform/page.h"
#include "platform/pc.h"
#include "recording/sha256.h"

namespace kelvomar::recording {

enum class GameEnd : std::uint8_t {
  kF5,     // the panic key: the game's own end
  kBreak,  // the break key
  kQuit,   // the window closed, a signal
  kCut,    // not ended: the run stopped, or the file stops, before an end
};

struct Summary {
  int score = 0;
  int submarines = 0;
  std::uint64_t checkPoints = 0;
  std::uint64_t clockUs = 0;
  GameEnd end = GameEnd::kCut;
  Sha256::Digest page{};
  bool operator==(const Summary&) const = default;
};

// The page's hash: its 200 rows of 80 bytes, the leftmost pixel of each
// byte in its highest bit, as the page stores them.
Sha256::Digest PageHash(const platform::Page& page);

// The game as it stands on pc. The end is the program's, if it has ended.
Summary Summarize(const platform::Pc& pc, const game::GameState& state);

std::string_view EndName(GameEnd end);
std::string FormatSummary(const Summary& summary);
// Reads a line in exactly the form FormatSummary writes; nothing otherwise.
std::optional<Summary> ParseSummary(std::string_view line);

}  // namespace kelvomar::recording
