/*
 * Captures a page rectangle into packed rows and draws it back by exclusive-or. CaptureFrom fills
 * the rows pixel by pixel from the page. For images of kMaxWordWidth or less it then prepares each
 * row as a page word at all eight bit offsets, which XorOnto uses. Wider images take XorBytesOnto,
 * which shifts every byte across two page bytes. A put always uses what the latest capture
 * prepared.
 */
#include "platform/image.h"

#include <bit>
#include <stdexcept>

namespace kelvomar::platform {

// The capacity counts the 4 header bytes of BytesNeeded, so less than 4 could hold nothing; data_
// is sized for kMaxCapacity without those 4.
ImageBuffer::ImageBuffer(const char* name, int capacity) : name_(name), capacity_(capacity) {
  if (capacity < 4 || capacity > kMaxCapacity) {
    throw std::logic_error("ImageBuffer capacity out of range");
  }
}

// Only the captured height x BytesPerRow bytes are counted, since bytes past them may still hold a
// larger earlier capture; padding bits past the width are 0 and add nothing.
int ImageBuffer::CountForeground() const {
  int count = 0;
  const int bytes = height_ * BytesPerRow();
  for (int i = 0; i < bytes; ++i) {
    count += std::popcount(data_[static_cast<std::size_t>(i)]);
  }
  return count;
}

void ImageBuffer::CaptureFrom(const Page& page, int x, int y, int width, int height) {
  // Width and height are stored first because BytesPerRow and PrepareShiftedRows read them; width
  // 13 gives 2 bytes per row, with columns 13..15 of the second byte left 0.
  width_ = width;
  height_ = height;
  const int bytesPerRow = BytesPerRow();
  for (int row = 0; row < height; ++row) {
    std::uint8_t* out = &data_[static_cast<std::size_t>(row * bytesPerRow)];
    for (int j = 0; j < bytesPerRow; ++j) {
      std::uint8_t byte = 0;
      for (int bit = 0; bit < 8; ++bit) {
        const int column = 8 * j + bit;
        if (column < width && page.Pixel(x + column, y + row)) {
          byte = static_cast<std::uint8_t>(byte | (0x80u >> bit));
        }
      }
      out[j] = byte;  // bits past the width stay 0, so drawing never touches them
    }
  }
  PrepareShiftedRows();
}

// At most 57 pixels plus a shift of 7 make 64 bits, so no pixel of a row falls off the word at any
// offset.
void ImageBuffer::PrepareShiftedRows() {
  if (width_ > kMaxWordWidth) {
    return;
  }
  const int bytesPerRow = BytesPerRow();
  for (int row = 0; row < height_; ++row) {
    // The row as a number, leftmost pixel in the highest bit.
    std::uint64_t bits = 0;
    const std::uint8_t* src = RowData(row);
    for (int j = 0; j < bytesPerRow; ++j) {
      // Byte j fills bits 63-8j down to 56-8j; width 57 needs 8 bytes, which exactly fill the
      // word.
      bits |= static_cast<std::uint64_t>(src[j]) << (56 - 8 * j);
    }
    for (int offset = 0; offset < kBitOffsets; ++offset) {
      const std::uint64_t shifted = bits >> offset;
      std::uint8_t bytes[kWordBytes];
      for (int j = 0; j < kWordBytes; ++j) {
        // The bytes are split out in page order and LoadWord packs them in memory order, so
        // XorOnto can exclusive-or the word straight onto page memory.
        bytes[j] = static_cast<std::uint8_t>(shifted >> (56 - 8 * j));
      }
      shiftedRows_[static_cast<std::size_t>(offset)][static_cast<std::size_t>(row)] =
          LoadWord(bytes);
    }
  }
}

void ImageBuffer::XorBytesOnto(Page& page, int x, int y) const {
  const int bytesPerRow = BytesPerRow();
  // x = 21 gives page byte 2 and a shift of 5 within it.
  const int firstByte = x >> 3;
  const unsigned shift = static_cast<unsigned>(x & 7);
  // The spill of the last byte lands past the row's end only when it is empty.
  const bool spillFits = firstByte + bytesPerRow < Page::kBytesPerRow;
  const std::uint8_t* src = RowData(0);
  std::uint8_t* dst = page.Row(y) + firstByte;
  for (int row = 0; row < height_; ++row, src += bytesPerRow, dst += Page::kBytesPerRow) {
    if (shift == 0) {
      for (int j = 0; j < bytesPerRow; ++j) {
        dst[j] ^= src[j];
      }
      continue;
    }
    // Each image byte straddles two page bytes.
    unsigned carry = 0;
    for (int j = 0; j < bytesPerRow; ++j) {
      // With shift 3, image byte 0xFF puts 0x1F into this page byte and carries (0xFF << 5) & 0xFF
      // = 0xE0 into the next one.
      dst[j] ^= static_cast<std::uint8_t>(carry | (src[j] >> shift));
      carry = (static_cast<unsigned>(src[j]) << (8 - shift)) & 0xFFu;
    }
    if (spillFits) {
      dst[bytesPerRow] ^= static_cast<std::uint8_t>(carry);
    }
  }
}

}  // namespace kelvomar::platform
