/*
 * Writes a game's replay script while it is played, and reads such a script back. GameKeeper
 * appends a press line on each delivery and a "# at N" comment after enough quiet play. Finish
 * adds the summary. ReadKeptGame parses the presses with ParseReplay, then walks the lines again
 * for the progress, the summary and where resumed play goes on.
 */
#include "recording/kept_game.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace kelvomar::recording {

namespace {

constexpr std::string_view kProgressStart = "# at ";

// "# at N", or 0 for any other line.
std::uint64_t ProgressOf(std::string_view line) {
  // Trailing spaces and a carriage return are dropped. Anything else after the digits, or a count
  // of 0, gives 0, which callers take as "not a progress line".
  if (!line.starts_with(kProgressStart)) return 0;
  line.remove_prefix(kProgressStart.size());
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
  std::uint64_t n = 0;
  const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), n);
  return error == std::errc{} && end == line.data() + line.size() ? n : 0;
}

// "# at N" and its newline in line; the length.
std::size_t FormatProgress(std::uint64_t checkPoint, char (&line)[40]) {
  // Forty bytes hold the five-character prefix, at most twenty digits of a 64-bit number and the
  // newline; to_chars stops one byte short to leave room for it.
  std::copy(kProgressStart.begin(), kProgressStart.end(), line);
  char* end = std::to_chars(line + kProgressStart.size(), line + sizeof line - 1, checkPoint).ptr;
  *end++ = '\n';
  return static_cast<std::size_t>(end - line);
}

bool IsPressLine(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t\r");
  return first != std::string_view::npos && line[first] != '#';
}

}  // namespace

void GameKeeper::Begin() { out_.Append(platform::ReplayHeader()); }

void GameKeeper::Delivered(const platform::ReplayPress& press) {
  char line[platform::kReplayLineMax];
  out_.Append({line, platform::FormatReplayLine(press, line)});
  lineCheckPoint_ = press.checkPoint;
  // A press carries no clock of its own, so the clock of the latest Reached stands in for it.
  lineUs_ = reachedUs_;
}

void GameKeeper::Reached(std::uint64_t checkPoint, std::uint64_t clockUs) {
  reachedUs_ = clockUs;
  // A progress line needs both a check point past the latest line's and kProgressEveryUs of clock
  // since it. With a press line at clock 1,200,000, for example, the next comes at 1,700,000 or
  // later.
  if (checkPoint > lineCheckPoint_ && clockUs >= lineUs_ + kProgressEveryUs) {
    Progress(checkPoint);
    lineUs_ = clockUs;
  }
}

void GameKeeper::Progress(std::uint64_t checkPoint) {
  char line[40];
  out_.Append({line, FormatProgress(checkPoint, line)});
  lineCheckPoint_ = checkPoint;
}

void GameKeeper::Finish(const Summary& summary) {
  if (summary.checkPoints > lineCheckPoint_) {
    Progress(summary.checkPoints);
  }
  out_.Append("# " + FormatSummary(summary) + "\n");
}

std::string ScriptOf(const GamePresses& game) {
  std::string text = platform::ReplayHeader();
  char line[platform::kReplayLineMax];
  for (const platform::ReplayPress& press : game.presses) {
    text.append(line, platform::FormatReplayLine(press, line));
  }
  // ReadKeptGame takes playedTo as at least the last press's check point, so a progress line is
  // written only when it says more than that.
  if (game.playedTo > (game.presses.empty() ? 0 : game.presses.back().checkPoint)) {
    char progress[40];
    text.append(progress, FormatProgress(game.playedTo, progress));
  }
  return text;
}

bool ReadKeptGame(std::string_view text, KeptGame& kept, platform::ReplayError& error) {
  kept = {};
  if (!platform::ParseReplay(text, kept.game.presses, error)) {
    return false;
  }
  std::size_t pressLine = 0;
  bool quit = false;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t newline = text.find('\n', at);
    const std::size_t next = newline == std::string_view::npos ? text.size() : newline + 1;
    const std::string_view line = text.substr(at, next - at - (newline == std::string_view::npos ? 0 : 1));
    if (IsPressLine(line)) {
      // Press lines come in the order ParseReplay read them, so pressLine indexes its presses.
      // Once a Quit is seen, continueAt stops advancing.
      quit = quit || kept.game.presses[pressLine++].quit;
    } else if (const std::uint64_t n = ProgressOf(line); n != 0) {
      kept.game.playedTo = std::max(kept.game.playedTo, n);
    } else if (auto summary = line.starts_with("# ") ? ParseSummary(line.substr(2)) : std::nullopt;
               summary) {
      kept.closing = summary;
      at = next;
      continue;  // an old summary gives way to the resumed game's
    }
    // Summary lines skip this step, so continueAt stays before a trailing summary and resumed play
    // replaces it.
    if (!quit) kept.continueAt = next;
    at = next;
  }
  if (!kept.game.presses.empty()) {
    kept.game.playedTo = std::max(kept.game.playedTo, kept.game.presses.back().checkPoint);
  }
  return true;
}

}  // namespace kelvomar::recording
