#pragma once
// The run's sound as a WAV file (--wav): every tone the game plays, drawn by
// the speaker's own square wave on the virtual clock, so that the file is
// exact and the same on every run and every machine. It listens to the
// paced host's tones, each told with its virtual moment: a tone starts, and
// the speaker falls silent (the break key, the program's end), on the very
// sample frame of that moment.

#include <array>
#include <cstdint>

#include "host/backend.h"
#include "host/sound/square_wave.h"
#include "host/sound/wav.h"

namespace kelvomar::host {

class SoundFile final : public ToneListener {
 public:
  // wav must be open and outlive the sound file; volume in percent of full
  // scale.
  SoundFile(WavWriter& wav, int volume);

  void ToneStarted(std::uint64_t atUs, int hz, std::uint64_t lengthUs) override;
  void ToneSilenced(std::uint64_t atUs) override;

  // Writes the sound up to the program's last moment, and a tone still
  // sounding then fades out.
  void Finish(std::uint64_t endUs);

 private:
  // Draws the sound up to a sample frame, a block at a time.
  void RenderFramesTo(std::uint64_t frame);
  void RenderTo(std::uint64_t us);

  WavWriter& wav_;
  SquareWave wave_;
  std::uint64_t lastUs_ = 0;  // the latest virtual moment drawn up to
  std::array<std::int16_t, 1024> block_{};
};

}  // namespace kelvomar::host
