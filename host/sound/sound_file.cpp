#include "host/sound/sound_file.h"

#include <algorithm>

namespace kelvomar::host {

SoundFileHost::SoundFileHost(platform::Host& inner, WavWriter& wav, int volume)
    : inner_(inner), wav_(wav) {
  wave_.SetVolume(volume);
}

void SoundFileHost::RenderFramesTo(std::uint64_t frame) {
  while (wave_.position() < frame) {
    const auto frames =
        static_cast<int>(std::min<std::uint64_t>(frame - wave_.position(), block_.size()));
    wave_.Render(block_.data(), frames);
    wav_.Write(block_.data(), static_cast<std::size_t>(frames));
  }
}

void SoundFileHost::RenderTo(std::uint64_t us) {
  lastUs_ = std::max(lastUs_, us);
  RenderFramesTo(SquareWave::FramesOf(lastUs_));
  if (silencePending_) {
    // The speaker fell silent somewhere between the last moment known and
    // this one: here, so that no tone is cut short.
    wave_.Silence();
    silencePending_ = false;
  }
}

platform::SyncResult SoundFileHost::Sync(std::uint64_t nowUs, const platform::Page& page,
                                         platform::PressSink& presses) {
  RenderTo(nowUs);
  return inner_.Sync(nowUs, page, presses);
}

// The platform calls Sync right before every tone, at the tone's moment.
// Start and end frames both come from virtual moments, so a tone that
// follows another begins on the very frame where that one ends.
void SoundFileHost::StartTone(int hz, std::uint64_t lengthUs) {
  const std::uint64_t start = SquareWave::FramesOf(lastUs_);
  wave_.Start(hz, SquareWave::FramesOf(lastUs_ + lengthUs) - start, start);
  inner_.StartTone(hz, lengthUs);
}

void SoundFileHost::SilenceTone() {
  silencePending_ = true;
  inner_.SilenceTone();
}

void SoundFileHost::Finish(std::uint64_t endUs) {
  RenderTo(endUs);
  wave_.Silence();
  RenderFramesTo(SquareWave::FramesOf(lastUs_) + SquareWave::kRampFrames);
}

}  // namespace kelvomar::host
