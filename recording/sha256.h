#pragma once
// SHA-256 (FIPS 180-4), small and self-contained: the summary names the
// final page by its hash, so that two runs can be compared by one line.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kelvomar::recording {

class Sha256 {
 public:
  using Digest = std::array<std::uint8_t, 32>;

  void Add(const std::uint8_t* bytes, std::size_t count);
  void Add(std::string_view text) {
    Add(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  }
  // The hash of everything added. The hasher is spent afterwards.
  Digest Finish();

 private:
  void Compress(const std::uint8_t* block);

  std::array<std::uint32_t, 8> state_{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                      0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  std::array<std::uint8_t, 64> block_{};
  std::size_t filled_ = 0;       // bytes waiting in block_
  std::uint64_t totalBytes_ = 0;
};

// Lower-case hexadecimal, two digits a byte.
std::string Hex(const Sha256::Digest& digest);

}  // namespace kelvomar::recording
