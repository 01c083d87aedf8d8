#include "app/text_file.h"

#include <algorithm>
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
  // One byte past the bound tells that the file is too large: nothing
  // beyond it is read, however much more there is (a device never ends).
  std::size_t room = maxBytes + 1;
  std::size_t n = 0;
  while (room > 0 && (n = std::fread(buffer, 1, std::min(room, sizeof buffer), file)) > 0) {
    text.append(buffer, n);
    room -= n;
  }
  if (room == 0) {
    result = TextRead::kTooLarge;
  } else if (std::ferror(file) != 0) {
    reason = std::strerror(errno);
    result = TextRead::kFailed;
  }
  std::fclose(file);
  return result;
}

}  // namespace kelvomar::app
