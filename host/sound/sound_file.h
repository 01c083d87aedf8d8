#pragma once
// The run's sound as a WAV file: every tone the platform asks for, drawn by
// the speaker's own square wave on the virtual clock, so that the file is
// exact and the same on every run and every machine. Sits between the
// platform and the host that plays the game, passing everything on.

#include <array>
#include <cstdint>

#include "host/sound/square_wave.h"
#include "host/sound/wav.h"
#include "platform/host.h"

namespace kelvomar::host {

class SoundFileHost final : public platform::Host {
 public:
  // wav must be open; volume in percent of full scale.
  SoundFileHost(platform::Host& inner, WavWriter& wav, int volume);

  platform::SyncResult Sync(std::uint64_t nowUs, const platform::Page& page,
                            platform::PressSink& presses) override;
  void StartTone(int hz, std::uint64_t lengthUs) override;
  void SilenceTone() override;

  // Writes the sound up to the program's last moment, and a tone still
  // sounding then fades out.
  void Finish(std::uint64_t endUs);

 private:
  // Draws the sound up to a sample frame, a block at a time.
  void RenderFramesTo(std::uint64_t frame);
  void RenderTo(std::uint64_t us);

  platform::Host& inner_;
  WavWriter& wav_;
  SquareWave wave_;
  std::uint64_t lastUs_ = 0;     // the latest virtual moment the platform gave
  bool silencePending_ = false;  // silenced since then, at a moment not yet known
  std::array<std::int16_t, 1024> block_{};
};

}  // namespace kelvomar::host
