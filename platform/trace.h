#pragma once
// The trace: one line per platform operation the game calls, in call order,
// "CHECKPOINT OPERATION ARGS...", where CHECKPOINT is the number of check
// points begun before the call (operations of a handler dispatched at check
// point N carry N). Whole numbers as they are, texts as JSON strings, images
// and handlers by name. Other tools read this format: keep it exactly.

#include <cstdint>
#include <cstdio>
#include <string_view>

namespace kelvomar::platform {

class TraceWriter {
 public:
  explicit TraceWriter(std::FILE* out) : out_(out) {}
  bool enabled() const { return out_ != nullptr; }

  // Starts a line: "N OPERATION".
  TraceWriter& Begin(std::uint64_t checkPoint, std::string_view operation);
  TraceWriter& Number(long long value);
  TraceWriter& Text(std::string_view text);  // as a JSON string
  TraceWriter& Word(std::string_view word);  // a bare name: imgSub, PanicKey, nl
  void End();

 private:
  std::FILE* out_;
};

// Appends text as a JSON string literal (quotes included) to out.
void WriteJsonString(std::FILE* out, std::string_view text);

}  // namespace kelvomar::platform
