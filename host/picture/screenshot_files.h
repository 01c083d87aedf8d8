#pragma once
// F12 in the window: the raw page as a PNG file in a folder, under the first
// free name ("kelvomar-1.png", "kelvomar-2.png", ...), so that no screenshot
// ever replaces an earlier one. Each is named on err, or its failure said.

#include <cstdio>
#include <string>
#include <utility>

#include "platform/page.h"

namespace kelvomar::host {

class ScreenshotFiles {
 public:
  // folder: "" for the current folder.
  explicit ScreenshotFiles(std::string folder = "", std::FILE* err = stderr)
      : folder_(std::move(folder)), err_(err) {}

  // checkPoint, when not 0, is named with the file: the check point whose
  // page it is, in the form --until takes.
  void Save(const platform::Page& page, std::uint64_t checkPoint = 0);

 private:
  std::string FreeName() const;

  std::string folder_;
  std::FILE* err_;
};

}  // namespace kelvomar::host
