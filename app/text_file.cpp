#include "app/text_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace kelvomar::app {

TextRead ReadTextFile(const std::string& path, std::size_t maxBytes, std::string& text,
                      std::string& reason) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    reason = std::strerror(errno);
    return errno == ENOENT ? TextRead::kMissing : TextRead::kFailed;
  }
  TextRead result = TextRead::kOk;
  char buffer[65536];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    text.append(buffer, n);
    if (text.size() > maxBytes) {
      result = TextRead::kTooLarge;
      break;
    }
  }
  if (result == TextRead::kOk && std::ferror(file) != 0) {
    reason = std::strerror(errno);
    result = TextRead::kFailed;
  }
  std::fclose(file);
  return result;
}

}  // namespace kelvomar::app
