/*
 * Writes and reads a page as a 640 x 200 one-bit grey PNG through libpng, the file held by a
 * unique_ptr whose deleter closes it on every return. A libpng error jumps back to the setjmp
 * check, which frees the libpng structures and puts one line in error.
 */
#include "host/picture/png.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace kelvomar::host {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

bool WritePagePng(const platform::Page& page, const std::string& path, std::string& error) {
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  // info is null whenever png is, so one test covers both; setjmp returns nonzero when libpng
  // later reports an error, landing here.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    error = "cannot write " + path + ": PNG encoding failed";
    return false;
  }
  png_init_io(png, file.get());
  // One bit per pixel, grey: the page's own two levels, leftmost pixel in
  // the highest bit, exactly as the page stores them.
  png_set_IHDR(png, info, platform::Page::kWidth, platform::Page::kHeight, 1, PNG_COLOR_TYPE_GRAY,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < platform::Page::kHeight; ++y) {
    // The page's rows are passed as they are: their bit order is the one PNG uses for one-bit
    // pixels.
    png_write_row(png, page.Row(y));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered bytes go out here so a write failure is reported; the file closes when file leaves
  // scope.
  if (std::fflush(file.get()) != 0) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

bool ReadPagePng(const std::string& path, platform::Page& page, std::string& error) {
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    error = "cannot read " + path + ": not a PNG";
    return false;
  }
  png_init_io(png, file.get());
  png_read_info(png, info);
  // Only these four header fields are checked before rows are read into the page.
  if (png_get_image_width(png, info) != platform::Page::kWidth ||
      png_get_image_height(png, info) != platform::Page::kHeight ||
      png_get_bit_depth(png, info) != 1 || png_get_color_type(png, info) != PNG_COLOR_TYPE_GRAY) {
    png_destroy_read_struct(&png, &info, nullptr);
    error = "cannot read " + path + ": not a 640 x 200 two-level page";
    return false;
  }
  for (int y = 0; y < platform::Page::kHeight; ++y) {
    png_read_row(png, page.Row(y), nullptr);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace kelvomar::host
