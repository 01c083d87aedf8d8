/*
 * Writes and reads 8-bit RGBA PNG files through libpng's simplified png_image calls. Before
 * writing, it checks that the picture's size matches its pixel bytes. A file that is read is
 * converted to RGBA. Both functions report failure as false, with one line in error.
 */
#include "host/picture/rgba_png.h"

#include <png.h>

namespace kelvomar::host {

bool WriteRgbaPng(const RgbaPicture& picture, const std::string& path, std::string& error) {
  // The pixel bytes must be exactly width × height × 4, so a 2×3 picture needs 24. A zero or
  // negative side is refused before libpng sees it.
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.rgba.size() != static_cast<std::size_t>(picture.width) * picture.height * 4) {
    error = "cannot write " + path + ": the picture's size and pixels disagree";
    return false;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGBA;
  // A row stride of 0 lets libpng take packed rows of width × 4 bytes, one after another.
  if (png_image_write_to_file(&image, path.c_str(), 0, picture.rgba.data(), 0, nullptr) == 0) {
    error = "cannot write " + path + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  return true;
}

bool ReadRgbaPng(const std::string& path, RgbaPicture& picture, std::string& error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
    error = "cannot read " + path + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  // This is set after the header is read, so libpng converts whatever colour type the file holds
  // into RGBA. PNG_IMAGE_SIZE below then gives width × height × 4 bytes.
  image.format = PNG_FORMAT_RGBA;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.rgba.assign(PNG_IMAGE_SIZE(image), 0);
  if (png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr) == 0) {
    error = "cannot read " + path + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  return true;
}

}  // namespace kelvomar::host
