#pragma once
// Replay scripts: plain text, one key press per line, "CHECKPOINT KEY". The
// press arrives just before check point CHECKPOINT dispatches traps. The key
// "Quit" is no key of the PC: the host asked the program to end there (window
// closed, a signal), and it ends at that check point as EndProgram does.
// CHECKPOINT numbers start at 1 and never decrease. Blank lines and lines
// starting with "#" are ignored. Other tools write and read this format:
// keep it exactly.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keys.h"

namespace kelvomar::platform {

struct ReplayPress {
  std::uint64_t checkPoint = 0;
  PcKey key;
  bool quit = false;  // "Quit": the program ends here; key is unused
  bool operator==(const ReplayPress&) const = default;
};

struct ReplayError {
  int line = 0;         // 1-based line number
  std::string message;  // what is wrong, without the line number
};

// Parses a whole script. On failure returns false and fills error with the
// first bad line.
bool ParseReplay(std::string_view text, std::vector<ReplayPress>& presses, ReplayError& error);

// Outside text as it is shown in an error line: in quotes, with control
// characters written as \xNN, so that the message stays one plain line, and
// cut after its first kQuotedCharacters characters (then "..." follows the
// quotes), so that a huge value or line never becomes a huge message.
constexpr std::size_t kQuotedCharacters = 40;
std::string Quoted(std::string_view text);

// One press as a script line, "CHECKPOINT KEY\n" ("CHECKPOINT Quit\n"),
// written into line; returns its length.
constexpr std::size_t kReplayLineMax = 32;
std::size_t FormatReplayLine(const ReplayPress& press, char (&line)[kReplayLineMax]);
// Writes one press as a script line.
void WriteReplayLine(std::FILE* out, const ReplayPress& press);

// A recording's first line, a comment to every reader: "# kelvomar VERSION".
// Where check points fall can change from one version to the next, and with
// it what a recorded press means, so a recording names the version that made it.
void WriteReplayHeader(std::FILE* out);
// That line, with its newline.
std::string ReplayHeader();
// The version a script's first line names in that form, or "" when it names
// none (a script written by hand, say). Only a short run of printable
// characters counts as a version.
std::string RecordedVersion(std::string_view text);

}  // namespace kelvomar::platform
