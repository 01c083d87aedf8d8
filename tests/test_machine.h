/*
 * Builds an emulated PC on the silent host for tests, with its trace written to an in-memory
 * stream that tests read back as text or lines. TestMachine gives its own host and the capture's
 * stream to the Pc it creates.
 */
#pragma once
// A small fixture for tests: an emulated PC on the silent host, with its
// trace captured in memory.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/pc.h"

namespace kelvomar::tests {

class TraceCapture {
 public:
  // buffer_ and size_ are declared above file_, so their initializers run first and cannot
  // overwrite what open_memstream stores in them.
  TraceCapture() : file_(open_memstream(&buffer_, &size_)) {}
  ~TraceCapture() {
    std::fclose(file_);
    std::free(buffer_);
  }
  TraceCapture(const TraceCapture&) = delete;
  TraceCapture& operator=(const TraceCapture&) = delete;

  std::FILE* file() { return file_; }
  // Flushing first brings buffer_ and size_ up to date with everything written.
  std::string Text() {
    std::fflush(file_);
    return std::string(buffer_, size_);
  }
  // A final newline gives no empty last line; "a\nb" gives "a" and "b".
  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    const std::string text = Text();
    std::size_t start = 0;
    while (start < text.size()) {
      const std::size_t end = text.find('\n', start);
      lines.push_back(text.substr(start, end - start));
      start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
  }

 private:
  char* buffer_ = nullptr;
  std::size_t size_ = 0;
  std::FILE* file_;
};

struct TestMachine {
  explicit TestMachine(std::vector<platform::ReplayPress> replay = {},
                       std::uint64_t until = UINT64_MAX) {
    platform::PcOptions options;
    options.host = &host;
    options.trace = trace.file();
    options.replay = std::move(replay);
    options.until = until;
    pc = std::make_unique<platform::Pc>(std::move(options));
  }
  platform::SilentHost host;
  TraceCapture trace;
  // Declared last, so the Pc is built after host and trace and destroyed before them.
  std::unique_ptr<platform::Pc> pc;
};

}  // namespace kelvomar::tests
