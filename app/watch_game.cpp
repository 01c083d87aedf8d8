#include "app/watch_game.h"

#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/game_source.h"
#include "app/games_folder.h"
#include "app/run.h"
#include "app/window_state.h"
#include "app/window.h"
#include "game/game.h"
#include "host/paced/paced_host.h"
#include "platform/pc.h"
#include "recording/kept_game.h"

namespace kelvomar::app {

namespace {

// Notes, every so much play, which check point the game has reached.
class MomentLog final : public platform::Host {
 public:
  explicit MomentLog(host::GameTimeline& timeline) : timeline_(timeline) {}
  void Watch(const platform::Pc& pc) { pc_ = &pc; }

  platform::SyncResult Sync(std::uint64_t nowUs, const platform::Page&,
                            platform::PressSink&) override {
    if (pc_ != nullptr && nowUs >= nextUs_) {
      timeline_.moments.push_back({nowUs, pc_->checkPoints()});
      nextUs_ = nowUs + host::GameTimeline::kMomentEveryUs;
    }
    return {nextUs_, false};
  }
  void StartTone(std::uint64_t, int, std::uint64_t) override {}
  void SilenceTone(std::uint64_t) override {}

 private:
  host::GameTimeline& timeline_;
  const platform::Pc* pc_ = nullptr;
  std::uint64_t nextUs_ = 0;
};

}  // namespace

host::GameTimeline MeasureGame(const recording::GamePresses& game) {
  host::GameTimeline timeline;
  MomentLog log(timeline);
  platform::PcOptions options;
  options.host = &log;
  options.replay = game.presses;
  const std::uint64_t cutAt = std::max<std::uint64_t>(game.playedTo, 1);
  options.until = cutAt + 1;
  // The game state is large (its images) and lives on the heap.
  auto pc = std::make_unique<platform::Pc>(std::move(options));
  auto state = std::make_unique<game::Game>(*pc);
  log.Watch(*pc);
  try {
    state->Run();
  } catch (const platform::ProgramEnd&) {
    // Ended inside the step after this check point: a run limited to the
    // next one ends on the same page.
    timeline.ended = true;
    timeline.endCheckPoint = pc->checkPoints() + 1;
  } catch (const platform::RunLimitReached&) {
    timeline.endCheckPoint = cutAt;
  }
  timeline.lengthUs = pc->clockUs();
  return timeline;
}

namespace {

// A kept game's number as --games gives it (1 the newest), or else a file
// or a link.
bool LoadWatched(const std::string& source, recording::GamePresses& game, std::string& error,
                 std::FILE* err) {
  std::string path = source;
  if (source.find_first_not_of("0123456789") == std::string::npos) {
    const std::vector<KeptGameEntry> games = ListKeptGames(GamesFolder());
    const std::size_t number = source.size() > 9 ? 0 : std::stoul(source);
    if (number == 0 || number > games.size()) {
      error = "no kept game number " + source + " (kelvomar --games lists them)";
      return false;
    }
    path = games[number - 1].path;
  }
  recording::KeptGame kept;
  if (!LoadGameToPlayThrough(path, path, kept, error, err)) {
    return false;
  }
  game = std::move(kept.game);
  return true;
}

// Plays the watched game again from its start, handed to host at the check
// point the watcher wants, until the window closes (0) or the watcher takes
// it over (the check point where).
std::uint64_t Watch(const recording::GamePresses& game, host::Watching& watching,
                    host::PacedHost& host) {
  const host::GameTimeline& timeline = watching.timeline();
  // A game cut off stops where it was cut; one that ended, at its end.
  const std::uint64_t until = timeline.ended ? UINT64_MAX : timeline.endCheckPoint;
  std::unique_ptr<platform::Pc> machine;
  std::unique_ptr<game::Game> state;
  while (watching.takeOverAt() == 0) {
    platform::PcOptions pc;
    pc.host = &host;
    pc.replay = game.presses;
    pc.until = until;
    pc.handOverAt = watching.handOverAt();
    state.reset();
    machine = std::make_unique<platform::Pc>(std::move(pc));
    state = std::make_unique<game::Game>(*machine);
    watching.NewRun(*machine);
    try {
      state->Run();
    } catch (const host::RunAgain&) {
      continue;
    } catch (const platform::ProgramEnd&) {
    } catch (const platform::RunLimitReached&) {
    }
    if (!host.WatchedToEnd(machine->page())) {
      host.Finish(machine->page());
      return 0;
    }
  }
  return watching.takeOverAt();
}

// The watcher has taken the game over at check point at: the watched presses
// up to there, then the player's own, played to the end in the window and
// kept as a new game, which replays to the same end.
int PlayTakenOver(const recording::GamePresses& game, std::uint64_t at, host::PacedHost& host,
                  const std::string& keepFolder, std::FILE* out, std::FILE* err) {
  platform::PcOptions pc;
  pc.host = &host;
  pc.handOverAt = at;
  for (const platform::ReplayPress& press : game.presses) {
    if (press.checkPoint <= at && !press.quit) pc.replay.push_back(press);
  }
  std::unique_ptr<KeptGameFile> file;
  std::optional<recording::GameKeeper> keeper;
  if (!keepFolder.empty()) {
    std::string error;
    file = KeptGameFile::Create(keepFolder, std::time(nullptr), error);
    if (file == nullptr) {
      std::fprintf(err, "kelvomar: warning: this game is not kept: %s\n", error.c_str());
    } else {
      keeper.emplace(*file);
      keeper->Begin();
      for (const platform::ReplayPress& press : pc.replay) keeper->Delivered(press);
      pc.log = &*keeper;
    }
  }
  host.StopWatching();
  auto machine = std::make_unique<platform::Pc>(std::move(pc));
  auto state = std::make_unique<game::Game>(*machine);
  try {
    state->Run();
  } catch (const platform::ProgramEnd&) {
  } catch (const platform::RunLimitReached&) {
  }
  host.Finish(machine->page());
  EndWindowGame(*machine, *state, keeper ? &*keeper : nullptr, out);
  WarnIfCut(file.get(), err);
  return kExitEnded;
}

}  // namespace

int WatchAndPlay(const recording::GamePresses& game, host::Watching& watching,
                 host::Backend& backend, const std::string& keepFolder, std::FILE* out,
                 std::FILE* err, const host::PaceSettings& playersPace) {
  host::PaceSettings pace = playersPace;
  pace.watching = &watching;
  host::PacedHost host(backend, pace);
  const std::uint64_t takenAt = Watch(game, watching, host);
  return takenAt == 0 ? kExitEnded : PlayTakenOver(game, takenAt, host, keepFolder, out, err);
}

int WatchGame(const Options& options, std::FILE* out, std::FILE* err) {
  recording::GamePresses game;
  std::string error;
  if (!LoadWatched(options.watchSource, game, error, err)) {
    std::fprintf(err, "kelvomar: %s\n", error.c_str());
    return kExitBadInput;
  }
  std::unique_ptr<host::Backend> backend = MakeWindowBackend(options, nullptr, error);
  if (!backend) {
    std::fprintf(err, "kelvomar: %s\n", error.c_str());
    return kExitHostFailed;
  }
  const host::WindowState started = backend->Window();
  host::Watching watching(MeasureGame(game));
  host::PaceSettings playersPace;
  playersPace.speed = options.speed;
  playersPace.unpaced = options.unpaced;
  const int status = WatchAndPlay(game, watching, *backend,
                                  options.keep ? GamesFolder() : std::string(), out, err,
                                  playersPace);
  if (!options.statePath.empty()) {
    RememberWindow(options.statePath, started, backend->Window(), err);
  }
  return status;
}

}  // namespace kelvomar::app
