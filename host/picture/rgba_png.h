#pragma once
// Colour pictures with transparency as PNG files: the icons and their checks.

#include <cstdint>
#include <string>
#include <vector>

namespace kelvomar::host {

// A picture, four bytes a pixel (red, green, blue, alpha), row by row.
struct RgbaPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// On failure these return false with one line in error.
bool WriteRgbaPng(const RgbaPicture& picture, const std::string& path, std::string& error);
bool ReadRgbaPng(const std::string& path, RgbaPicture& picture, std::string& error);

}  // namespace kelvomar::host
