#pragma once
// A WAV file of 16-bit mono samples, written as they come: the header's
// sizes are filled in when the file is finished. No SDL here.

#include <cstdint>
#include <cstdio>
#include <string>

namespace kelvomar::host {

class WavWriter {
 public:
  WavWriter() = default;
  ~WavWriter();  // finishes the file if Finish was not called
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  // Creates the file (replacing one there). False with one line in error.
  bool Open(const std::string& path, int sampleRate, std::string& error);
  // Appends samples; past the format's 4 GiB of data the rest is dropped.
  void Write(const std::int16_t* samples, std::size_t count);
  // Fills in the header and closes the file. False with one line in error
  // when any write failed.
  bool Finish(std::string& error);

  std::uint64_t samples() const { return samples_; }

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
  int sampleRate_ = 0;
  std::uint64_t samples_ = 0;
  bool failed_ = false;
};

}  // namespace kelvomar::host
