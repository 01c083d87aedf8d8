#pragma once
// Reading trace lines back: "CHECKPOINT OPERATION ARGS...".

#include <cstdint>
#include <sstream>
#include <string>

namespace kelvomar::tests {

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

}  // namespace kelvomar::tests
