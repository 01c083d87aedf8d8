#pragma once
// ImageBuffer: a captured screen rectangle, drawn back with exclusive-or.
// Rows start on byte boundaries, eight pixels per byte, leftmost pixel in the
// highest bit. A capture needs 4 + height x ceil(width / 8) bytes of the
// buffer's capacity, as on the old machine.

#include <array>
#include <cstdint>

namespace kelvomar::platform {

class ImageBuffer {
 public:
  static constexpr int kMaxCapacity = 1604;

  // name: the game's name for the image, shown in the trace.
  // capacity: bytes, at most kMaxCapacity.
  ImageBuffer(const char* name, int capacity);

  const char* name() const { return name_; }
  int capacity() const { return capacity_; }
  int width() const { return width_; }
  int height() const { return height_; }
  int BytesPerRow() const { return (width_ + 7) / 8; }
  static int BytesNeeded(int width, int height) { return 4 + height * ((width + 7) / 8); }

  // Pixel of the captured image, column x and row y from its top-left.
  int Pixel(int x, int y) const {
    return (data_[static_cast<std::size_t>(y * BytesPerRow() + (x >> 3))] >> (7 - (x & 7))) & 1;
  }
  int CountForeground() const;

  std::uint8_t* RowData(int y) { return &data_[static_cast<std::size_t>(y * BytesPerRow())]; }
  const std::uint8_t* RowData(int y) const {
    return &data_[static_cast<std::size_t>(y * BytesPerRow())];
  }
  void SetSize(int width, int height) { width_ = width; height_ = height; }

 private:
  const char* name_;
  int capacity_;
  int width_ = 0;
  int height_ = 0;
  std::array<std::uint8_t, kMaxCapacity - 4> data_{};
};

}  // namespace kelvomar::platform
