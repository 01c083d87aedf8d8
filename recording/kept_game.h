#pragma once
// A kept game: a replay script written as the game is played, so that it
// survives a crash and can be resumed, watched or shared. Beside the presses
// it holds comments, which every reader of replay scripts skips:
//   # at N        the game had run to check point N (every half second of
//                 play with no line since, and once more at the end)
//   # SUMMARY     the summary line (summary.h), once the game has ended

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/play_log.h"
#include "platform/replay.h"
#include "recording/game_presses.h"
#include "recording/summary.h"

namespace kelvomar::recording {

// Where a kept game's text goes as it is played: a file natively, the
// browser's storage on the page. Each call holds whole lines.
class KeptOutput {
 public:
  virtual void Append(std::string_view lines) = 0;

 protected:
  ~KeptOutput() = default;
};

// Writes a game's lines to its output the moment they are whole. Allocates
// nothing while the game runs.
class GameKeeper final : public platform::PlayLog {
 public:
  // A game cut off (a crash, a kill) resumes within this much play of
  // where it was, and a ten-hour game without a press keeps 72,000 lines.
  static constexpr std::uint64_t kProgressEveryUs = 500'000;

  // continuedFrom: the check point a resumed game's file already reaches.
  explicit GameKeeper(KeptOutput& out, std::uint64_t continuedFrom = 0)
      : out_(out), lineCheckPoint_(continuedFrom) {}

  // The version line, first in a new game's file.
  void Begin();
  void Delivered(const platform::ReplayPress& press) override;
  void Reached(std::uint64_t checkPoint, std::uint64_t clockUs) override;
  // The game has ended (or its run stopped): how far it ran, and its summary.
  void Finish(const Summary& summary);

 private:
  void Progress(std::uint64_t checkPoint);

  KeptOutput& out_;
  std::uint64_t lineCheckPoint_;  // the check point of the latest line written
  std::uint64_t lineUs_ = 0;      // ... and the clock at about that moment
  std::uint64_t reachedUs_ = 0;   // the clock at the latest report
};

// A kept game (or any replay script) read back.
struct KeptGame {
  GamePresses game;                // presses, and how far the comments say it ran
  std::optional<Summary> closing;  // the summary, once the game has ended
  // Where a resumed game's lines go on: after the last line before a Quit
  // that is not a summary. The Quit and the summary give way to new play.
  std::size_t continueAt = 0;
};

// The game as a replay script: the version line, its presses, and how far
// it ran when that is past its last press. ReadKeptGame reads back the same
// game.
std::string ScriptOf(const GamePresses& game);

// As ParseReplay: false and the first bad line in error.
bool ReadKeptGame(std::string_view text, KeptGame& kept, platform::ReplayError& error);

}  // namespace kelvomar::recording
