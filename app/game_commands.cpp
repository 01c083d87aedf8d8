/*
 * Runs the commands that work on recorded games without a window, each returning an exit code.
 * Verify, link and script load one game through LoadOrSay and print a summary, a link or a replay
 * script. The games list and the search for a game to resume both walk ListKeptGames newest first.
 * Both read a kept game only up to its last whole line. Results go to out; problems go to err with
 * the program's name.
 */
#include "app/game_commands.h"

#include <cinttypes>
#include <ctime>
#include <vector>

#include "app/game_source.h"
#include "app/run.h"
#include "recording/link.h"
#include "recording/play_to_end.h"
#include "recording/summary.h"

namespace kelvomar::app {

namespace {

using recording::GameEnd;

// "1:02:03" or "2:03": whole seconds of play.
std::string PlayLength(std::uint64_t clockUs) {
  // Microseconds are truncated to whole seconds, so 3723999999 us is 3723 s: 3723 / 3600 = 1 hour,
  // 3723 / 60 % 60 = 2 minutes and 3723 % 60 = 3 seconds, giving 1:02:03.
  const std::uint64_t seconds = clockUs / 1'000'000;
  char text[32];
  if (seconds >= 3600) {
    std::snprintf(text, sizeof text, "%" PRIu64 ":%02" PRIu64 ":%02" PRIu64, seconds / 3600,
                  seconds / 60 % 60, seconds % 60);
  } else {
    std::snprintf(text, sizeof text, "%" PRIu64 ":%02" PRIu64, seconds / 60, seconds % 60);
  }
  return text;
}

std::string LocalTime(std::time_t when) {
  std::tm local{};
  // Local time for the listing, while the file names themselves are stamped in UTC.
  localtime_r(&when, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

bool Finished(const recording::KeptGame& kept) {
  // A game counts as finished only when its closing summary was written and records an end by F5
  // or the break key; a game with no closing, or with another end, is unfinished.
  return kept.closing && (kept.closing->end == GameEnd::kF5 || kept.closing->end == GameEnd::kBreak);
}

// A kept game's text up to its last whole line: a line cut short by a crash
// is no press.
std::string_view WholeLines(std::string_view text) {
  // With no newline at all, rfind gives npos and npos + 1 wraps to 0, so the result is empty; text
  // "ab\ncd" gives "ab\n".
  return text.substr(0, text.rfind('\n') + 1);
}

using GameLoader = bool (*)(const std::string& source, const std::string& name,
                            recording::KeptGame& game, std::string& error, std::FILE* err);

// The game of source as load reads it; false once what is wrong is said on err.
bool LoadOrSay(GameLoader load, const std::string& source, recording::KeptGame& kept,
               std::FILE* err) {
  std::string error;
  if (load(source, source, kept, error, err)) return true;
  std::fprintf(err, "kelvomar: %s\n", error.c_str());
  return false;
}

}  // namespace

int VerifyCommand(const std::string& source, std::FILE* out, std::FILE* err) {
  recording::KeptGame kept;
  // Verify goes through the loader that refuses games too long to play through, then replays the
  // presses to the end and prints the summary line.
  if (!LoadOrSay(LoadGameToPlayThrough, source, kept, err)) return kExitBadInput;
  const std::string line = recording::FormatSummary(recording::PlayToEnd(kept.game));
  std::fprintf(out, "%s\n", line.c_str());
  return kExitEnded;
}

int LinkCommand(const std::string& source, const std::string& site, std::FILE* out,
                std::FILE* err) {
  recording::KeptGame kept;
  if (!LoadOrSay(LoadGame, source, kept, err)) return kExitBadInput;
  std::fprintf(out, "%s#g=%s\n", site.c_str(), recording::LinkPayload(kept.game).c_str());
  return kExitEnded;
}

int ScriptCommand(const std::string& source, std::FILE* out, std::FILE* err) {
  recording::KeptGame kept;
  if (!LoadOrSay(LoadGame, source, kept, err)) return kExitBadInput;
  std::fputs(recording::ScriptOf(kept.game).c_str(), out);
  return kExitEnded;
}

int GamesCommand(const std::string& folder, std::FILE* out, std::FILE* err) {
  const auto games = ListKeptGames(folder);
  // An empty or unreadable folder is reported on err but still ends with kExitEnded.
  if (games.empty()) {
    std::fprintf(err, "kelvomar: no kept games in %s\n", folder.empty() ? "(no folder)" : folder.c_str());
    return kExitEnded;
  }
  int number = 0;
  for (const KeptGameEntry& entry : games) {
    // Numbers count every entry, unreadable ones too, so number N is always the Nth file of the
    // newest-first list.
    ++number;
    const std::string start = LocalTime(entry.name.start);
    std::string text;
    std::string error;
    recording::KeptGame kept;
    platform::ReplayError bad;
    // ReadScriptFile fills error itself, so this branch is empty; the file is read here without
    // KeptGameFile::Open, so no lock is taken and a game being played is listed as it stands.
    if (!ReadScriptFile(entry.path, entry.path, text, error)) {
    } else if (!recording::ReadKeptGame(WholeLines(text), kept, bad)) {
      error = "line " + std::to_string(bad.line) + ": " + bad.message;
    } else if (!kept.closing) {
      error = recording::TooLongToPlay(kept.game);
    }
    if (!error.empty()) {
      std::fprintf(out, "%d %s unreadable (%s) %s\n", number, start.c_str(), error.c_str(),
                   entry.path.c_str());
      continue;
    }
    // A game cut off without its summary is played to where it was.
    const recording::Summary summary = kept.closing ? *kept.closing : recording::PlayToEnd(kept.game);
    std::fprintf(out, "%d %s score %d submarines %d length %s %s %s\n", number, start.c_str(),
                 summary.score, summary.submarines, PlayLength(summary.clockUs).c_str(),
                 Finished(kept) ? "finished" : "unfinished", entry.path.c_str());
  }
  return kExitEnded;
}

bool FindGameToResume(const std::string& folder, GameToResume& game, std::string& error,
                      std::FILE* err) {
  const std::vector<KeptGameEntry> games = ListKeptGames(folder);
  // Set when a file was skipped with a warning, only to choose the final error's wording; finished
  // games do not set it.
  bool passedOver = false;
  // Files come newest first, so the first one that opens, parses, is unfinished and is short
  // enough to play is the one chosen.
  for (const KeptGameEntry& entry : games) {
    std::string text;
    std::string problem;
    // Open takes the file's lock without waiting, so a game being played by another run fails here
    // and is passed over with a warning.
    auto file = KeptGameFile::Open(entry.path, text, problem);
    platform::ReplayError bad;
    recording::KeptGame kept;
    if (file == nullptr) {
      std::fprintf(err, "kelvomar: warning: %s; passed over\n", problem.c_str());
    } else if (!recording::ReadKeptGame(WholeLines(text), kept, bad)) {
      std::fprintf(err, "kelvomar: warning: %s:%d: %s; passed over\n", entry.path.c_str(),
                   bad.line, bad.message.c_str());
    } else if (Finished(kept)) {
      continue;  // its player ended it: nothing to go on with
    } else if (const std::string tooLong = recording::TooLongToPlay(kept.game); !tooLong.empty()) {
      std::fprintf(err, "kelvomar: warning: %s: %s; passed over\n", entry.path.c_str(),
                   tooLong.c_str());
    } else {
      WarnOfOtherVersion(entry.path, text, err);
      // The open file moves into game with its lock still held, so no other run can resume this
      // game while it is continued.
      game = {std::move(file), std::move(kept)};
      return true;
    }
    passedOver = true;
  }
  error = "no game to resume in " + (folder.empty() ? std::string("(no folder)") : folder) +
          (games.empty() ? ": no game is kept there"
           : passedOver  ? ": every kept game ended by F5 or the break key, or was passed over"
                         : ": every kept game ended by F5 or the break key");
  return false;
}

}  // namespace kelvomar::app
