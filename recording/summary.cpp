/*
 * Turns a game as it stands into a Summary, writes that summary as one line, and reads such a line
 * back. Summarize takes the score and sunk submarines from the game state, and the check points,
 * clock, end and a hash of the page from the pc. FormatSummary rounds the clock to tenths of a
 * second. ParseSummary accepts only that exact form, so a parsed clock is the shown tenth, not the
 * microseconds first summarized.
 */
#include "recording/summary.h"

#include <array>
#include <charconv>
#include <cinttypes>
#include <cstdio>

namespace kelvomar::recording {

namespace {

// Indexed by GameEnd's value, so the order must stay kF5, kBreak, kQuit, kCut for both EndName and
// ParseSummary.
constexpr std::array<std::string_view, 4> kEndNames = {"F5", "Break", "Quit", "cut"};
constexpr std::uint64_t kUsPerTenth = 100'000;

// kRunning, and any value the switch does not name, becomes kCut.
GameEnd EndOf(platform::EndReason reason) {
  switch (reason) {
    case platform::EndReason::kEndProgram: return GameEnd::kF5;
    case platform::EndReason::kBreak: return GameEnd::kBreak;
    case platform::EndReason::kHostRequest: return GameEnd::kQuit;
    case platform::EndReason::kRunning: break;
  }
  return GameEnd::kCut;
}

// Reads "WORD " and a whole number after it from the front of text.
template <typename Number>
bool TakeField(std::string_view& text, std::string_view word, Number& value) {
  // The word must be followed by one space and at least one more character.
  if (!text.starts_with(word) || text.size() <= word.size() || text[word.size()] != ' ') {
    return false;
  }
  text.remove_prefix(word.size() + 1);
  // from_chars takes no '+' or leading blank; a '-' passes only into a signed field such as score,
  // and an overflowing number fails.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end == text.data()) {
    return false;
  }
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return true;
}

bool TakeSpace(std::string_view& text) {
  if (text.empty() || text.front() != ' ') return false;
  text.remove_prefix(1);
  return true;
}

bool TakeHexDigest(std::string_view text, Sha256::Digest& digest) {
  if (text.size() != 2 * digest.size()) return false;
  for (std::size_t i = 0; i < digest.size(); ++i) {
    const char* first = text.data() + 2 * i;
    if (*first == '+' || *first == '-') return false;
    const auto [end, error] = std::from_chars(first, first + 2, digest[i], 16);
    if (error != std::errc{} || end != first + 2) return false;
  }
  return Hex(digest) == text;  // lower case only
}

}  // namespace

Sha256::Digest PageHash(const platform::Page& page) {
  Sha256 hash;
  for (int y = 0; y < platform::Page::kHeight; ++y) {
    hash.Add(page.Row(y), platform::Page::kBytesPerRow);
  }
  return hash.Finish();
}

// A pc still running reports kRunning, so its summary ends in cut.
Summary Summarize(const platform::Pc& pc, const game::GameState& state) {
  return {state.score, state.subsSunk, pc.checkPoints(), pc.clockUs(), EndOf(pc.endReason()),
          PageHash(pc.page())};
}

std::string_view EndName(GameEnd end) { return kEndNames[static_cast<std::size_t>(end)]; }

std::string FormatSummary(const Summary& s) {
  // Tenths of a second, rounded half up, in whole numbers: the same digits
  // on every machine and in the web build.
  const std::uint64_t tenths = (s.clockUs + kUsPerTenth / 2) / kUsPerTenth;
  const std::string_view end = EndName(s.end);
  char line[128];
  // With clockUs 1,250,000, tenths is (1,250,000 + 50,000) / 100,000 = 13, printed as seconds 1.3;
  // 1,249,999 gives 12, or seconds 1.2.
  std::snprintf(line, sizeof line,
                "score %d submarines %d checkpoints %" PRIu64 " seconds %" PRIu64 ".%" PRIu64
                " end %.*s page ",
                s.score, s.submarines, s.checkPoints, tenths / 10, tenths % 10,
                static_cast<int>(end.size()), end.data());
  return line + Hex(s.page);
}

std::optional<Summary> ParseSummary(std::string_view text) {
  Summary s;
  std::uint64_t wholeSeconds = 0;
  if (!TakeField(text, "score", s.score) || !TakeSpace(text) ||
      !TakeField(text, "submarines", s.submarines) || !TakeSpace(text) ||
      !TakeField(text, "checkpoints", s.checkPoints) || !TakeSpace(text) ||
      !TakeField(text, "seconds", wholeSeconds) || text.size() < 2 || text[0] != '.' ||
      text[1] < '0' || text[1] > '9' || !text.substr(2).starts_with(" end ")) {
    return std::nullopt;
  }
  const std::uint64_t tenth = static_cast<std::uint64_t>(text[1] - '0');
  // Skips the seven characters ".D end ", leaving the end's name at the front.
  text.remove_prefix(7);
  const std::size_t space = text.find(' ');
  if (space == std::string_view::npos) return std::nullopt;
  const std::string_view end = text.substr(0, space);
  std::size_t e = 0;
  while (e < kEndNames.size() && kEndNames[e] != end) ++e;
  if (e == kEndNames.size()) return std::nullopt;
  s.end = static_cast<GameEnd>(e);
  // The space is kept so that the " page " check sees it.
  text.remove_prefix(space);
  if (!text.starts_with(" page ") || !TakeHexDigest(text.substr(6), s.page)) {
    return std::nullopt;
  }
  // The line holds tenths: the clock comes back to the tenth it shows.
  s.clockUs = (wholeSeconds * 10 + tenth) * kUsPerTenth;
  return s;
}

}  // namespace kelvomar::recording
