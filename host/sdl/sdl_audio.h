#pragma once
// The speaker on the sound card: the square wave of square_wave.h played at
// 48 kHz in blocks of at most 512 frames, so that a tone is in the device's
// buffer within about one block of its request. While the program sleeps
// (paused, minimised) the device is closed, so that nothing wakes at all.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "host/backend.h"
#include "host/paced/pace_stats.h"
#include "host/sound/square_wave.h"

namespace kelvomar::host {

class SdlSpeaker final : public Speaker {
 public:
  static constexpr int kBlockFrames = 512;

  // Opens the default audio device. On failure returns nullptr with one line
  // in error; the game then plays silently.
  // stats, if given, counts each tone's way to the device, and underruns.
  static std::unique_ptr<SdlSpeaker> Open(int volume, PaceStats* stats, std::string& error);
  ~SdlSpeaker() override;  // closes the device
  SdlSpeaker(const SdlSpeaker&) = delete;
  SdlSpeaker& operator=(const SdlSpeaker&) = delete;

  void Start(int hz, std::uint64_t lengthUs, bool follows) override;
  void Silence() override;
  void Ended() override;
  void Hold(bool held) override;

 private:
  SdlSpeaker() = default;
  bool OpenDevice(std::string& error);
  static void Fill(void* self, std::uint8_t* stream, int bytes);
  void CountFill(std::uint64_t now, int frames);

  std::uint32_t device_ = 0;  // 0 while closed
  bool lost_ = false;         // the device did not come back after a hold
  int blockFrames_ = kBlockFrames;
  int volume_ = SquareWave::kDefaultVolume;
  // Guarded by the device lock: the wave, and when the audio thread last
  // asked for a block and from which frame, which ties real time to frames.
  SquareWave wave_;
  bool filled_ = false;
  std::uint64_t fillRealUs_ = 0;
  std::uint64_t fillFrame_ = 0;
  PaceStats* stats_ = nullptr;
  std::uint64_t requestUs_ = 0;  // a tone asked for and not yet in the device's buffer
  std::uint64_t requestFrame_ = 0;
  bool requestPending_ = false;
};

}  // namespace kelvomar::host
