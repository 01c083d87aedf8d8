// Fuzz target: the command line. The bytes are split at NUL into arguments;
// parsing ends with either options inside their ranges (a link's site a
// plain web address) or one line that says what is wrong.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args{"kelvomar"};
  std::string current;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(current);
      current.clear();
    } else {
      current.push_back(static_cast<char>(data[i]));
    }
  }
  args.push_back(current);
  std::vector<const char*> argv;
  for (const auto& a : args) {
    argv.push_back(a.c_str());
  }
  const auto result =
      kelvomar::app::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
  if (!result.ok) {
    if (result.error.empty() || result.error.find('\n') != std::string::npos) {
      std::abort();
    }
    return 0;
  }
  const auto& o = result.options;
  if (o.scale < 1 || o.scale > 20 || !(o.speed > 0 && o.speed <= 1000) ||
      (o.until && *o.until == 0) || !kelvomar::recording::IsSiteAddress(o.site)) {
    std::abort();
  }
  return 0;
}
