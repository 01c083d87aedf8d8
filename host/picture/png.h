#pragma once
// Screenshots: the raw page as a 640 x 200 PNG with two levels.

#include <string>

#include "platform/page.h"

namespace kelvomar::host {

// Writes the page to path. On failure returns false with one line in error.
bool WritePagePng(const platform::Page& page, const std::string& path, std::string& error);

// Reads a PNG written by WritePagePng (for tests). Returns false on failure.
bool ReadPagePng(const std::string& path, platform::Page& page, std::string& error);

}  // namespace kelvomar::host
