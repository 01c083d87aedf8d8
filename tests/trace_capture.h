#pragma once
// Captures the trace of a Pc in memory, for tests that check the order of
// platform operations and the check points between them.

#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace kelvomar::testing {

class TraceCapture {
 public:
  TraceCapture() : file_(open_memstream(&buffer_, &size_)) {}
  TraceCapture(const TraceCapture&) = delete;
  TraceCapture& operator=(const TraceCapture&) = delete;
  ~TraceCapture() {
    std::fclose(file_);
    std::free(buffer_);
  }

  std::FILE* file() { return file_; }

  // Every line written so far.
  std::vector<std::string> Lines() {
    std::fflush(file_);
    std::vector<std::string> lines;
    std::istringstream in(std::string(buffer_, size_));
    for (std::string line; std::getline(in, line);) {
      lines.push_back(line);
    }
    return lines;
  }

 private:
  char* buffer_ = nullptr;
  std::size_t size_ = 0;
  std::FILE* file_;
};

// A trace line split into its check-point number and the rest.
struct TraceLine {
  std::uint64_t checkPoint;
  std::string operation;  // the operation's name
  std::string args;       // everything after the name, "" when nothing
};

inline TraceLine ParseTraceLine(const std::string& line) {
  TraceLine parsed{};
  std::istringstream in(line);
  in >> parsed.checkPoint >> parsed.operation;
  std::getline(in >> std::ws, parsed.args);
  return parsed;
}

}  // namespace kelvomar::testing
