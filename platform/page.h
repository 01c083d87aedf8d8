#pragma once
// The 640 x 200 one-bit graphics page. Pixel x runs 0..639 from the left,
// y 0..199 from the top; colour 0 is background, 1 foreground. Eight pixels
// per byte, the leftmost in the highest bit, as the old adapter stored them.

#include <array>
#include <cstdint>

namespace kelvomar::platform {

class Page {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 200;
  static constexpr int kBytesPerRow = kWidth / 8;

  static constexpr bool OnPage(int x, int y) {
    return x >= 0 && x < kWidth && y >= 0 && y < kHeight;
  }

  // Caller keeps (x, y) on the page.
  int Pixel(int x, int y) const {
    return (bits_[Index(x, y)] >> (7 - (x & 7))) & 1;
  }
  void SetPixel(int x, int y, int colour) {
    const auto mask = static_cast<std::uint8_t>(0x80u >> (x & 7));
    auto& byte = bits_[Index(x, y)];
    byte = colour ? static_cast<std::uint8_t>(byte | mask)
                  : static_cast<std::uint8_t>(byte & ~mask);
  }

  void Clear() { bits_.fill(0); }

  std::uint8_t* Row(int y) { return &bits_[static_cast<std::size_t>(y) * kBytesPerRow]; }
  const std::uint8_t* Row(int y) const {
    return &bits_[static_cast<std::size_t>(y) * kBytesPerRow];
  }

  int CountForeground() const;
  bool operator==(const Page&) const = default;

 private:
  static constexpr std::size_t Index(int x, int y) {
    return static_cast<std::size_t>(y) * kBytesPerRow + static_cast<std::size_t>(x >> 3);
  }
  std::array<std::uint8_t, kBytesPerRow * kHeight> bits_{};
};

}  // namespace kelvomar::platform
