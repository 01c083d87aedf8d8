/*
 * Writes trace lines to a C stream. Begin prints the check point and the operation, each argument
 * call adds one space and its value, and End closes the line. Calls must come in that order for
 * each line.
 */
#include "platform/trace.h"

#include <cinttypes>

namespace kelvomar::platform {

void WriteJsonString(std::FILE* out, std::string_view text) {
  std::fputc('"', out);
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': std::fputs("\\\"", out); break;
      case '\\': std::fputs("\\\\", out); break;
      case '\b': std::fputs("\\b", out); break;
      case '\f': std::fputs("\\f", out); break;
      case '\n': std::fputs("\\n", out); break;
      case '\r': std::fputs("\\r", out); break;
      case '\t': std::fputs("\\t", out); break;
      default:
        if (c < 0x20 || c >= 0x7f) {
          std::fprintf(out, "\\u%04x", c);
        } else {
          std::fputc(c, out);
        }
    }
  }
  std::fputc('"', out);
}

TraceWriter& TraceWriter::Begin(std::uint64_t checkPoint, std::string_view operation) {
  // %.*s prints exactly operation.size() bytes, since a string_view need not end in a null.
  std::fprintf(out_, "%" PRIu64 " %.*s", checkPoint, static_cast<int>(operation.size()),
               operation.data());
  return *this;
}

TraceWriter& TraceWriter::Number(long long value) {
  std::fprintf(out_, " %lld", value);
  return *this;
}

TraceWriter& TraceWriter::Text(std::string_view text) {
  std::fputc(' ', out_);
  WriteJsonString(out_, text);
  return *this;
}

TraceWriter& TraceWriter::Word(std::string_view word) {
  std::fprintf(out_, " %.*s", static_cast<int>(word.size()), word.data());
  return *this;
}

void TraceWriter::End() { std::fputc('\n', out_); }

}  // namespace kelvomar::platform
