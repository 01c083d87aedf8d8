#include "app/run.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/game_commands.h"
#include "app/game_source.h"
#include "app/games_folder.h"
#include "app/output_file.h"
#include "app/settings.h"
#include "app/stats_report.h"
#include "app/watch_game.h"
#include "app/window.h"
#include "app/window_state.h"
#include "game/game.h"
#include "host/headless.h"
#include "host/paced/paced_host.h"
#include "host/steady_clock.h"
#include "host/sound/sound_file.h"
#include "host/sound/wav.h"
#include "host/picture/png.h"
#include "platform/pc.h"
#include "platform/version.h"
#include "recording/kept_game.h"
#include "recording/link.h"
#include "recording/summary.h"

namespace kelvomar::app {

namespace {

// Called inside a catch block: one line for the exception being handled.
int InternalError(std::FILE* err) {
  try {
    throw;
  } catch (const std::exception& e) {
    std::fprintf(err, "kelvomar: internal error: %s\n", e.what());
  } catch (...) {
    std::fprintf(err, "kelvomar: internal error: an unknown exception\n");
  }
  return kExitInternalError;
}

}  // namespace

Options WithSettings(const Options& given, int argc, const char* const* argv, std::FILE* err) {
  // The settings and the remembered state are the window's: a headless run
  // stays the same for everyone, unless a settings file is named for it.
  const bool named = !given.configPath.empty();
  const std::string settingsPath =
      named ? given.configPath : given.headless ? std::string() : DefaultSettingsPath();
  const std::string statePath = given.headless ? std::string() : DefaultStatePath();
  if (settingsPath.empty() && statePath.empty()) {
    return given;
  }
  // Remembered state, then the settings, then the command line, each read
  // over the one before: what the player chose wins over what the window
  // remembers.
  Options start;
  if (!statePath.empty()) {
    ApplyRemembered(ReadRememberedWindow(statePath, err), start);
  }
  if (!settingsPath.empty()) {
    ReadSettings(settingsPath, named, start, err);
  }
  Options options = ParseCommandLine(argc, argv, start).options;
  options.configPath = settingsPath;
  options.statePath = statePath;
  return options;
}

namespace {

// The presses a run delivers from a script or a link, or those of the game
// it resumes, and where the resumed game had got to. False after saying why
// on err.
bool LoadPresses(const Options& options, platform::PcOptions& pc, GameToResume& resumed,
                 std::FILE* err) {
  std::string error;
  if (options.resume) {
    if (!FindGameToResume(GamesFolder(), resumed, error, err)) {
      std::fprintf(err, "kelvomar: %s\n", error.c_str());
      return false;
    }
    // A closed window's Quit is where the game goes on, not its end.
    pc.replay = resumed.kept.game.presses;
    if (!pc.replay.empty() && pc.replay.back().quit) {
      pc.replay.pop_back();
    }
    pc.handOverAt = resumed.kept.game.playedTo;
  } else if (!options.replayPath.empty()) {
    const std::string& name =
        options.replayName.empty() ? options.replayPath : options.replayName;
    recording::KeptGame kept;
    if (!LoadGame(options.replayPath, name, kept, error, err)) {
      std::fprintf(err, "kelvomar: %s\n", error.c_str());
      return false;
    }
    pc.replay = std::move(kept.game.presses);
  }
  return true;
}

// A game played in a window is kept in the games' folder as it is played: a
// new file, or the resumed game's own, continued where its play stopped.
// Without a file the game plays on, after a warning.
std::unique_ptr<KeptGameFile> KeepFile(GameToResume& resumed, std::FILE* err) {
  std::string error;
  std::unique_ptr<KeptGameFile> file;
  if (resumed.file != nullptr) {
    if (resumed.file->CutAt(resumed.kept.continueAt, error)) {
      file = std::move(resumed.file);
    }
  } else {
    file = KeptGameFile::Create(GamesFolder(), std::time(nullptr), error);
  }
  if (file == nullptr) {
    std::fprintf(err, "kelvomar: warning: this game is not kept: %s\n", error.c_str());
  }
  return file;
}

// Whether the outputs named may be written; false after saying why on err.
// None may write over a file the run reads, or make a symlink's target.
bool OutputsAllowed(const Options& options, const GameToResume& resumed, std::FILE* err) {
  std::vector<InputFile> inputs = {{options.configPath, "the settings"}};
  if (!recording::IsLink(options.replayPath)) {
    inputs.push_back({options.replayPath, "--replay"});
  }
  if (resumed.file != nullptr) {
    inputs.push_back({resumed.file->path(), "the resumed game"});
  }
  for (const std::string* path : {&options.tracePath, &options.recordPath,
                                  &options.screenshotPath, &options.wavPath}) {
    if (path->empty()) continue;
    if (const std::string refused = RefusedOutput(*path, inputs); !refused.empty()) {
      std::fprintf(err, "kelvomar: %s\n", refused.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace

void EndWindowGame(const platform::Pc& pc, const game::GameState& state,
                   recording::GameKeeper* keeper, std::FILE* out) {
  const recording::Summary summary = recording::Summarize(pc, state);
  if (keeper != nullptr) keeper->Finish(summary);
  std::fprintf(out, "%s\n", recording::FormatSummary(summary).c_str());
}

void WarnIfCut(const KeptGameFile* file, std::FILE* err) {
  if (file != nullptr && !file->error().empty()) {
    std::fprintf(err, "kelvomar: warning: %s stops short: %s\n", file->path().c_str(),
                 file->error().c_str());
  }
}

int Run(const Options& options, std::FILE* out, std::FILE* err, std::uint64_t startUs) {
  if (!options.verifySource.empty()) {
    return VerifyCommand(options.verifySource, out, err);
  }
  if (!options.linkSource.empty()) {
    return LinkCommand(options.linkSource, options.site, out, err);
  }
  if (options.games) {
    return GamesCommand(GamesFolder(), out, err);
  }
  if (!options.watchSource.empty()) {
    return WatchGame(options, out, err);
  }
  platform::PcOptions pc;
  GameToResume resumed;
  if (!LoadPresses(options, pc, resumed, err) || !OutputsAllowed(options, resumed, err)) {
    return kExitBadInput;
  }

  // The trace and the recording are opened now, so that a bad path is said
  // before the window opens, but they replace the player's earlier files
  // only once the run has started (below).
  std::string error;
  OutputFile trace;
  OutputFile record;
  if ((!options.tracePath.empty() && !trace.Open(options.tracePath, error)) ||
      (!options.recordPath.empty() && !record.Open(options.recordPath, error))) {
    std::fprintf(err, "kelvomar: %s\n", error.c_str());
    return kExitBadInput;
  }

  std::unique_ptr<host::PaceStats> pace;
  std::unique_ptr<host::Backend> backend;
  host::WindowState started;  // the window as it opened, to tell what the player changed
  if (options.headless) {
    backend = std::make_unique<host::HeadlessBackend>();
  } else {
    if (options.stats) {
      pace = std::make_unique<host::PaceStats>();
    }
    backend = MakeWindowBackend(options, pace.get(), error);
    if (!backend) {
      std::fprintf(err, "kelvomar: %s\n", error.c_str());
      return kExitHostFailed;
    }
    started = backend->Window();
  }
  host::WavWriter wav;
  std::optional<host::SoundFile> sound;
  if (!options.wavPath.empty()) {
    if (!wav.Open(options.wavPath, host::SquareWave::kSampleRate, error)) {
      std::fprintf(err, "kelvomar: %s\n", error.c_str());
      return kExitBadInput;
    }
    sound.emplace(wav, options.volume);
  }
  // The sound file opened last of all: nothing can stop the run any more.
  if (!trace.Keep(error) || !record.Keep(error)) {
    std::fprintf(err, "kelvomar: %s\n", error.c_str());
    return kExitBadInput;
  }
  // The headless run never waits for real time.
  auto paced = std::make_unique<host::PacedHost>(
      *backend, host::PaceSettings{options.speed, options.headless || options.unpaced, pace.get(),
                                   sound ? &*sound : nullptr});
  pc.host = paced.get();
  pc.trace = trace.get();
  pc.record = record.get();
  pc.until = options.until.value_or(options.headless ? kHeadlessDefaultUntil : UINT64_MAX);
  // Headless runs keep nothing; --no-keep leaves a resumed game's file as it was.
  std::unique_ptr<KeptGameFile> keptFile =
      !options.headless && options.keep ? KeepFile(resumed, err) : nullptr;
  resumed.file.reset();
  std::optional<recording::GameKeeper> keeper;
  if (keptFile != nullptr) {
    keeper.emplace(*keptFile, pc.handOverAt);
    if (!options.resume) keeper->Begin();
    pc.log = &*keeper;
  }

  // The game state is large (its images) and lives on the heap, once.
  auto machine = std::make_unique<platform::Pc>(std::move(pc));
  auto game = std::make_unique<game::Game>(*machine);
  int status = kExitEnded;
  try {
    game->Run();
  } catch (const platform::ProgramEnd&) {
  } catch (const platform::RunLimitReached&) {
  } catch (...) {
    // The trace, the record and the screenshot are still finished below:
    // they are what shows how it came to this.
    status = InternalError(err);
  }
  paced->Finish(machine->page());
  if (status == kExitEnded && !options.headless) {
    EndWindowGame(*machine, *game, keeper ? &*keeper : nullptr, out);
  }
  WarnIfCut(keptFile.get(), err);
  if (!options.headless && !options.statePath.empty()) {
    RememberWindow(options.statePath, started, backend->Window(), err);
  }
  // The host goes first, then the parts it drove: the window closes and the
  // audio device is let go. The machine calls on neither again.
  paced.reset();
  backend.reset();
  if (options.stats) {
    const std::uint64_t endUs = host::SteadyClock::Now();
    const RunFigures figures{static_cast<double>(endUs - startUs) / 1e6,
                             static_cast<double>(machine->clockUs()) / 1e6, CpuSeconds(), startUs};
    ReportStats(err, figures, pace.get());
  }

  if (sound) {
    sound->Finish(machine->clockUs());
    if (!wav.Finish(error)) {
      std::fprintf(err, "kelvomar: %s\n", error.c_str());
      status = status == kExitEnded ? kExitBadInput : status;
    }
  }

  if (!options.screenshotPath.empty() &&
      !host::WritePagePng(machine->page(), options.screenshotPath, error)) {
    std::fprintf(err, "kelvomar: %s\n", error.c_str());
    status = status == kExitEnded ? kExitBadInput : status;
  }
  for (std::FILE* f : {trace.get(), record.get()}) {
    if (f != nullptr && std::fflush(f) != 0) {
      std::fprintf(err, "kelvomar: cannot finish writing an output file: %s\n",
                   std::strerror(errno));
      status = status == kExitEnded ? kExitBadInput : status;
    }
  }
  return status;
}

namespace {

int ParsedMain(int argc, const char* const* argv, std::uint64_t startUs) {
  const ParseResult parsed = ParseCommandLine(argc, argv);
  if (!parsed.ok) {
    std::fprintf(stderr, "kelvomar: %s\nTry 'kelvomar --help' for more information.\n",
                 parsed.error.c_str());
    return kExitBadInput;
  }
  if (parsed.options.help) {
    std::fputs(UsageText().c_str(), stdout);
    return kExitEnded;
  }
  if (parsed.options.version) {
    const std::string_view version = platform::ProgramVersion();
    std::printf("kelvomar %.*s\n", static_cast<int>(version.size()), version.data());
    return kExitEnded;
  }
  return Run(WithSettings(parsed.options, argc, argv, stderr), stdout, stderr, startUs);
}

}  // namespace

int Guarded(const std::function<int()>& body, std::FILE* err) {
  try {
    return body();
  } catch (...) {
    return InternalError(err);
  }
}

int Main(int argc, const char* const* argv) {
  const std::uint64_t startUs = host::SteadyClock::Now();
  return Guarded([argc, argv, startUs] { return ParsedMain(argc, argv, startUs); }, stderr);
}

}  // namespace kelvomar::app
