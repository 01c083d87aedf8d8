// Fuzz target: the replay-script parser. Whatever the bytes, parsing ends
// with either a list of presses that writes back, as a recording, to the same
// script, or one bad line named with its number. A version named by the
// first line is always short and plain enough for a one-line warning.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/replay.h"
#include "platform/version.h"

using kelvomar::platform::ParseReplay;
using kelvomar::platform::ReplayError;
using kelvomar::platform::ReplayPress;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string version = kelvomar::platform::RecordedVersion(text);
  if (version.size() > 32 || version.find_first_of(" \t\r\n") != std::string::npos) {
    std::abort();
  }
  std::vector<ReplayPress> presses;
  ReplayError error;
  if (!ParseReplay(text, presses, error)) {
    if (error.line < 1 || error.message.empty() || !presses.empty()) {
      std::abort();
    }
    return 0;
  }
  std::uint64_t previous = 1;
  for (const auto& p : presses) {
    if (p.checkPoint < previous) {
      std::abort();
    }
    previous = p.checkPoint;
  }
  // What was read writes back as a script that reads the same.
  char* buffer = nullptr;
  std::size_t length = 0;
  std::FILE* out = open_memstream(&buffer, &length);
  kelvomar::platform::WriteReplayHeader(out);
  for (const auto& p : presses) {
    kelvomar::platform::WriteReplayLine(out, p);
  }
  std::fclose(out);
  std::vector<ReplayPress> again;
  const std::string_view written(buffer, length);
  if (!ParseReplay(written, again, error) || again != presses ||
      kelvomar::platform::RecordedVersion(written) != kelvomar::platform::ProgramVersion()) {
    std::abort();
  }
  std::free(buffer);
  return 0;
}
