#pragma once
// The old BASIC's random generator: a 24-bit linear congruential generator.
// One stream for the whole program, owned by the Pc.

#include <cstdint>

namespace kelvomar::platform {

class RandomGenerator {
 public:
  static constexpr std::uint32_t kStartState = 5;

  // Bits 8..23 become the 16-bit value n, bits 0..7 stay.
  void Reseed(int n) {
    const auto high = static_cast<std::uint32_t>(n) & 0xFFFFu;
    state_ = (high << 8) | (state_ & 0xFFu);
  }
  // s := (s x 214013 + 1744579) mod 2^24; returns s / 2^24, exact in single precision.
  float Next() {
    state_ = (state_ * 214013u + 1744579u) & 0xFFFFFFu;
    return static_cast<float>(state_) / 16777216.0f;
  }
  std::uint32_t state() const { return state_; }

 private:
  std::uint32_t state_ = kStartState;
};

// The game's draw of a whole number 0..999: r x 1000 in single precision
// (round to nearest, ties to even), then the floor.
inline int WholeDraw(float r) {
  const float scaled = r * 1000.0f;
  return static_cast<int>(scaled);  // non-negative, so truncation is the floor
}

}  // namespace kelvomar::platform
