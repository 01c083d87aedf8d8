#include "recording/play_to_end.h"

#include <algorithm>
#include <memory>
#include <string>

#include "game/game.h"
#include "platform/pc.h"

namespace kelvomar::recording {

namespace {

// How far past the check point the game had run to the run looks for the end
// that its last presses bring: the panic key's handler ends the program a
// check point after its press, later when other handlers go first, and the
// break key at the next tone.
constexpr std::uint64_t kLookAhead = 64;

// The host at the check point the game had run to: it takes the summary of
// the game as it stands there, in case the game ends no sooner.
class CutAt final : public platform::Host {
 public:
  platform::SyncResult Sync(std::uint64_t, const platform::Page&, platform::PressSink&) override {
    if (!taken_ && state_ != nullptr) {
      taken_ = true;
      summary_ = Summarize(*pc_, *state_);  // still running: a cut game
    }
    return {};
  }
  void StartTone(std::uint64_t, int, std::uint64_t) override {}
  void SilenceTone(std::uint64_t) override {}

  void Watch(const platform::Pc& pc, const game::GameState& state) {
    pc_ = &pc;
    state_ = &state;
  }
  const Summary& summary() const { return summary_; }

 private:
  const platform::Pc* pc_ = nullptr;
  const game::GameState* state_ = nullptr;
  bool taken_ = false;
  Summary summary_;
};

}  // namespace

std::string TooLongToPlay(const GamePresses& game) {
  if (game.playedTo <= kLongestGame) {
    return {};
  }
  return "it runs to check point " + std::to_string(game.playedTo) +
         "; no game is played through beyond check point " + std::to_string(kLongestGame) +
         ", over ten hours of play";
}

Summary PlayToEnd(const GamePresses& game) {
  CutAt cut;
  platform::PcOptions options;
  options.host = &cut;
  options.replay = game.presses;
  options.handOverAt = game.playedTo;
  options.until = game.playedTo + std::min(kLookAhead, UINT64_MAX - game.playedTo);
  // The game state is large (its images) and lives on the heap.
  auto pc = std::make_unique<platform::Pc>(std::move(options));
  auto state = std::make_unique<game::Game>(*pc);
  if (game.playedTo == 0) {
    return Summarize(*pc, *state);  // nothing played: the machine as it starts
  }
  cut.Watch(*pc, *state);
  try {
    state->Run();
  } catch (const platform::ProgramEnd&) {
    return Summarize(*pc, *state);
  } catch (const platform::RunLimitReached&) {
  }
  return cut.summary();
}

}  // namespace kelvomar::recording
