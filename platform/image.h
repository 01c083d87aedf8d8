#pragma once
// ImageBuffer: a captured screen rectangle, drawn back with exclusive-or.
// Rows start on byte boundaries, eight pixels per byte, leftmost pixel in the
// highest bit. A capture needs 4 + height x ceil(width / 8) bytes of the
// buffer's capacity, as on the old machine.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/page.h"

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
  const std::uint8_t* RowData(int y) const {
    return &data_[static_cast<std::size_t>(y * BytesPerRow())];
  }

  // Copies the width x height rectangle whose top-left is (x, y). The caller
  // keeps it on the page and within the capacity.
  void CaptureFrom(const Page& page, int x, int y, int width, int height);
  // Exclusive-or of the image onto the page with its top-left at (x, y). The
  // caller keeps the whole image on the page.
  void XorOnto(Page& page, int x, int y) const {
    if (width_ > kMaxWordWidth) {
      XorBytesOnto(page, x, y);
      return;
    }
    // The word starts at the image's first page byte, or as far right as a
    // word fits in the row; then the image's bytes move along inside it. The
    // image ends on the page, so none of its bytes drop out.
    const int firstByte = x >> 3;
    const int start = std::min(firstByte, Page::kBytesPerRow - kWordBytes);
    const int later = firstByte - start;
    const ShiftedRows& rows = shiftedRows_[static_cast<std::size_t>(x & 7)];
    std::uint8_t* dst = page.Row(y) + start;
    const int height = height_;
    for (int row = 0; row < height; ++row, dst += Page::kBytesPerRow) {
      StoreWord(dst, LoadWord(dst) ^ MoveBytesLater(rows[static_cast<std::size_t>(row)], later));
    }
  }

 private:
  void PrepareShiftedRows();
  void XorBytesOnto(Page& page, int x, int y) const;

  // Eight page bytes as one word and back; the word keeps the bytes in
  // memory order, whatever the machine's byte order.
  static constexpr int kWordBytes = 8;
  static std::uint64_t LoadWord(const std::uint8_t* p) {
    std::uint64_t word = 0;
    std::memcpy(&word, p, sizeof word);
    return word;
  }
  static void StoreWord(std::uint8_t* p, std::uint64_t word) {
    std::memcpy(p, &word, sizeof word);
  }
  // Moves the bytes of such a word that many places towards its end, the
  // last ones dropping out.
  static std::uint64_t MoveBytesLater(std::uint64_t word, int bytes) {
    const auto bits = static_cast<unsigned>(8 * bytes);
    if constexpr (std::endian::native == std::endian::little) {
      return word << bits;
    } else {
      return word >> bits;
    }
  }

  // An image this narrow covers at most eight page bytes at any x, so each
  // of its rows is kept ready at all eight bit offsets as one 64-bit word of
  // page bytes, and a put is one exclusive-or of a word per row. Wider
  // images go byte by byte.
  static constexpr int kMaxWordWidth = 64 - 7;
  static constexpr int kBitOffsets = 8;
  using ShiftedRows = std::array<std::uint64_t, Page::kHeight>;

  const char* name_;
  int capacity_;
  int width_ = 0;
  int height_ = 0;
  std::array<std::uint8_t, kMaxCapacity - 4> data_{};
  // Row words in the page's byte order, the image's left edge at bit offset
  // 0..7 of the first byte; filled at capture for images of kMaxWordWidth or less.
  std::array<ShiftedRows, kBitOffsets> shiftedRows_{};
};

}  // namespace kelvomar::platform
