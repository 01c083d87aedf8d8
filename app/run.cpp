#include "app/run.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/output_file.h"
#include "app/settings.h"
#include "app/stats_report.h"
#include "app/text_file.h"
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

namespace kelvomar::app {

namespace {

bool ReadWholeFile(const std::string& path, const std::string& name, std::string& text,
                   std::string& error) {
  std::string reason;
  switch (ReadTextFile(path, kMaxReplayBytes, text, reason)) {
    case TextRead::kOk: return true;
    case TextRead::kTooLarge: error = name + ": too large for a replay script (over 4 MiB)"; return false;
    case TextRead::kMissing:
    case TextRead::kFailed: break;
  }
  error = "cannot read " + name + ": " + reason;
  return false;
}

// A script recorded by another version still replays, but its presses may
// now fall at other moments of the game: say so, in one line.
void WarnOfOtherVersion(const std::string& path, std::string_view script, std::FILE* err) {
  const std::string recorded = platform::RecordedVersion(script);
  const std::string_view running = platform::ProgramVersion();
  if (recorded.empty() || recorded == running) {
    return;
  }
  std::fprintf(err,
               "kelvomar: warning: %s: recorded by kelvomar %s, replayed by kelvomar %.*s; "
               "its presses may fall at other moments\n",
               path.c_str(), recorded.c_str(), static_cast<int>(running.size()), running.data());
}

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

int Run(const Options& options, std::FILE* err, std::uint64_t startUs) {
  platform::PcOptions pc;
  if (!options.replayPath.empty()) {
    const std::string& name = options.replayName.empty() ? options.replayPath : options.replayName;
    std::string text;
    std::string error;
    if (!ReadWholeFile(options.replayPath, name, text, error)) {
      std::fprintf(err, "kelvomar: %s\n", error.c_str());
      return kExitBadInput;
    }
    platform::ReplayError bad;
    if (!platform::ParseReplay(text, pc.replay, bad)) {
      std::fprintf(err, "kelvomar: %s:%d: %s\n", name.c_str(), bad.line, bad.message.c_str());
      return kExitBadInput;
    }
    WarnOfOtherVersion(name, text, err);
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
  return Run(WithSettings(parsed.options, argc, argv, stderr), stderr, startUs);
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
