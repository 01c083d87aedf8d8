/*
 * Writes 16-bit mono PCM samples to a WAV file as they arrive. Open writes a header with a data
 * size of zero, Write appends the samples, and Finish seeks back to rewrite the header with the
 * real sizes, then closes. A failed write is kept in failed_ and reported only by Finish. The
 * destructor calls Finish, so a file left open is still completed.
 */
#include "host/sound/wav.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace kelvomar::host {

namespace {

constexpr std::uint32_t kHeaderBytes = 44;
// The data's size is a 32-bit field, less the header's own bytes.
constexpr std::uint64_t kMaxDataBytes = 0xFFFFFFFFull - kHeaderBytes;

// Little-endian: 0x1234 is stored as 0x34, then 0x12.
void Put16(unsigned char* at, std::uint32_t v) {
  at[0] = static_cast<unsigned char>(v & 0xFF);
  at[1] = static_cast<unsigned char>(v >> 8 & 0xFF);
}

void Put32(unsigned char* at, std::uint32_t v) {
  Put16(at, v & 0xFFFF);
  Put16(at + 2, v >> 16);
}

// The canonical 44-byte header of a PCM file: RIFF, "fmt " and "data".
void Header(unsigned char (&h)[kHeaderBytes], int sampleRate, std::uint32_t dataBytes) {
  constexpr std::uint32_t kChannels = 1;
  constexpr std::uint32_t kBytesPerSample = 2;
  std::memcpy(h, "RIFF", 4);
  // The RIFF size counts everything after its own 8 bytes: 36 header bytes plus the data, so 1000
  // samples give 36 + 2000 = 2036.
  Put32(h + 4, kHeaderBytes - 8 + dataBytes);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  Put32(h + 16, 16);  // the format chunk's size
  Put16(h + 20, 1);   // PCM
  Put16(h + 22, kChannels);
  Put32(h + 24, static_cast<std::uint32_t>(sampleRate));
  // Byte rate: at 48000 Hz, 48000 × 1 × 2 = 96000 bytes a second.
  Put32(h + 28, static_cast<std::uint32_t>(sampleRate) * kChannels * kBytesPerSample);
  Put16(h + 32, kChannels * kBytesPerSample);
  Put16(h + 34, 16);  // bits per sample
  std::memcpy(h + 36, "data", 4);
  Put32(h + 40, dataBytes);
}

}  // namespace

WavWriter::~WavWriter() {
  std::string ignored;
  Finish(ignored);
}

bool WavWriter::Open(const std::string& path, int sampleRate, std::string& error) {
  file_ = std::fopen(path.c_str(), "wb");
  if (file_ == nullptr) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  path_ = path;
  unsigned char header[kHeaderBytes];
  Header(header, sampleRate, 0);
  // A failed header write does not fail Open: later Writes do nothing, and Finish reports it.
  failed_ = std::fwrite(header, 1, sizeof header, file_) != sizeof header;
  sampleRate_ = sampleRate;
  return true;
}

void WavWriter::Write(const std::int16_t* samples, std::size_t count) {
  if (file_ == nullptr || failed_) {
    return;
  }
  // Clamping count keeps samples_ × 2 within 32 bits, so the cast when the header is rewritten
  // never wraps.
  const std::uint64_t room = kMaxDataBytes / 2 - samples_;
  count = static_cast<std::size_t>(std::min<std::uint64_t>(count, room));
  unsigned char bytes[2 * 1024];
  for (std::size_t done = 0; done < count;) {
    const std::size_t n = std::min<std::size_t>(count - done, sizeof bytes / 2);
    for (std::size_t i = 0; i < n; ++i) {
      // The cast keeps the two's-complement bits, so -1 is written as FF FF.
      Put16(bytes + 2 * i, static_cast<std::uint16_t>(samples[done + i]));
    }
    failed_ = failed_ || std::fwrite(bytes, 2, n, file_) != n;
    done += n;
  }
  samples_ += count;
}

bool WavWriter::Finish(std::string& error) {
  if (file_ == nullptr) {
    return true;
  }
  unsigned char header[kHeaderBytes];
  Header(header, sampleRate_, static_cast<std::uint32_t>(samples_ * 2));
  failed_ = failed_ || std::fseek(file_, 0, SEEK_SET) != 0 ||
            std::fwrite(header, 1, sizeof header, file_) != sizeof header;
  // fclose runs even after an earlier failure, so the file is closed either way, and an earlier
  // failure is not lost.
  failed_ = std::fclose(file_) != 0 || failed_;
  file_ = nullptr;
  if (failed_) {
    error = "cannot finish writing " + path_ + ": " + std::strerror(errno);
  }
  return !failed_;
}

}  // namespace kelvomar::host
