#include "host/picture/page_png.h"

#include <array>
#include <cstddef>

namespace kelvomar::host {

namespace {

using platform::Page;

// Each row is a filter byte (0: none) and the row's bytes.
constexpr std::size_t kRowBytes = 1 + Page::kBytesPerRow;
constexpr std::size_t kImageBytes = kRowBytes * Page::kHeight;
// A stored deflate block holds at most this many bytes.
constexpr std::size_t kMaxStored = 65535;

constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) {
      c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    table[n] = c;
  }
  return table;
}
constexpr auto kCrcTable = MakeCrcTable();

class Writer {
 public:
  explicit Writer(std::vector<std::uint8_t>& out) : out_(out) { out_.clear(); }

  void Byte(std::uint8_t b) { out_.push_back(b); }
  void Bytes(const std::uint8_t* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) out_.push_back(p[i]);
  }
  void Big32(std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) Byte(static_cast<std::uint8_t>(v >> shift));
  }

  // A chunk: its length, type and data (written by body), and the CRC of
  // type and data.
  template <typename Body>
  void Chunk(const char (&type)[5], std::uint32_t length, Body body) {
    Big32(length);
    const std::size_t start = out_.size();
    Bytes(reinterpret_cast<const std::uint8_t*>(type), 4);
    body();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = start; i < out_.size(); ++i) {
      crc = kCrcTable[(crc ^ out_[i]) & 0xFF] ^ (crc >> 8);
    }
    Big32(crc ^ 0xFFFFFFFFu);
  }

 private:
  std::vector<std::uint8_t>& out_;
};

}  // namespace

void EncodePagePng(const Page& page, std::vector<std::uint8_t>& out) {
  constexpr std::size_t kBlocks = (kImageBytes + kMaxStored - 1) / kMaxStored;
  constexpr std::size_t kZlibBytes = 2 + kBlocks * 5 + kImageBytes + 4;
  out.reserve(8 + 25 + 12 + kZlibBytes + 12);
  Writer w(out);
  constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  w.Bytes(kSignature.data(), kSignature.size());
  w.Chunk("IHDR", 13, [&w] {
    w.Big32(Page::kWidth);
    w.Big32(Page::kHeight);
    w.Byte(1);  // bit depth
    w.Byte(0);  // grey
    w.Byte(0);  // deflate
    w.Byte(0);  // adaptive filtering (every row: none)
    w.Byte(0);  // not interlaced
  });
  w.Chunk("IDAT", static_cast<std::uint32_t>(kZlibBytes), [&w, &page] {
    w.Byte(0x78);  // deflate, 32 kB window
    w.Byte(0x01);  // no preset dictionary; header check bits
    std::uint32_t a = 1;  // Adler-32 of the image bytes
    std::uint32_t b = 0;
    const auto add = [&](std::uint8_t byte) {
      w.Byte(byte);
      a = (a + byte) % 65521;
      b = (b + a) % 65521;
    };
    std::size_t done = 0;
    for (int y = 0; y < Page::kHeight; ++y) {
      for (std::size_t i = 0; i < kRowBytes; ++i, ++done) {
        if (done % kMaxStored == 0) {
          const std::size_t left = kImageBytes - done;
          const auto length = static_cast<std::uint16_t>(left < kMaxStored ? left : kMaxStored);
          w.Byte(left <= kMaxStored ? 1 : 0);  // the last block?
          w.Byte(static_cast<std::uint8_t>(length));
          w.Byte(static_cast<std::uint8_t>(length >> 8));
          const auto inverse = static_cast<std::uint16_t>(~length);
          w.Byte(static_cast<std::uint8_t>(inverse));
          w.Byte(static_cast<std::uint8_t>(inverse >> 8));
        }
        add(i == 0 ? 0 : page.Row(y)[i - 1]);
      }
    }
    w.Big32(b << 16 | a);
  });
  w.Chunk("IEND", 0, [] {});
}

}  // namespace kelvomar::host
