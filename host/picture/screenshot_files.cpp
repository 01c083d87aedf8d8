/*
 * Saves a page as a PNG under the lowest-numbered kelvomar-N.png not yet present in the folder,
 * then reports the outcome on err_.
 */
#include "host/picture/screenshot_files.h"

#include <cinttypes>
#include <filesystem>
#include <system_error>

#include "host/picture/png.h"

namespace kelvomar::host {

// Tries n = 1, 2, 3 in turn. With kelvomar-1.png and kelvomar-2.png present, it returns
// kelvomar-3.png, as a bare name when the folder is the current one.
std::string ScreenshotFiles::FreeName() const {
  const std::filesystem::path dir = folder_.empty() ? "." : folder_;
  for (int n = 1;; ++n) {
    const auto path = dir / ("kelvomar-" + std::to_string(n) + ".png");
    std::error_code error;
    if (!std::filesystem::exists(path, error) && !error) {
      return folder_.empty() ? path.filename().string() : path.string();
    }
    if (error) {
      return path.string();  // let the writer report what is wrong
    }
  }
}

void ScreenshotFiles::Save(const platform::Page& page, std::uint64_t checkPoint) {
  const std::string path = FreeName();
  std::string error;
  // There are three outcomes: saved with a check point, saved without one, or not written. A
  // failed write always leaves error non-empty.
  if (WritePagePng(page, path, error) && checkPoint != 0) {
    std::fprintf(err_, "kelvomar: screenshot saved as %s: the page at --until %" PRIu64 "\n",
                 path.c_str(), checkPoint);
  } else if (error.empty()) {
    std::fprintf(err_, "kelvomar: screenshot saved as %s\n", path.c_str());
  } else {
    std::fprintf(err_, "kelvomar: no screenshot: %s\n", error.c_str());
  }
}

}  // namespace kelvomar::host
