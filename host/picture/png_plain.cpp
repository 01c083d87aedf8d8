// Screenshot files in the web build, which has no PNG library: the same
// bytes the page downloads. Only the command line's --screenshot asks for
// one, and the page has no such option; kept so that the program links whole.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "host/picture/page_png.h"
#include "host/picture/png.h"

namespace kelvomar::host {

bool WritePagePng(const platform::Page& page, const std::string& path, std::string& error) {
  std::vector<std::uint8_t> png;
  EncodePagePng(page, png);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  const bool written = file != nullptr && std::fwrite(png.data(), 1, png.size(), file) == png.size();
  const bool closed = file != nullptr && std::fclose(file) == 0;
  if (!written || !closed) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace kelvomar::host
