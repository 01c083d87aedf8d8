#include "host/sound/sound_file.h"

#include <algorithm>

namespace kelvomar::host {

SoundFile::SoundFile(WavWriter& wav, int volume) : wav_(wav) { wave_.SetVolume(volume); }

void SoundFile::RenderFramesTo(std::uint64_t frame) {
  while (wave_.position() < frame) {
    const auto frames =
        static_cast<int>(std::min<std::uint64_t>(frame - wave_.position(), block_.size()));
    wave_.Render(block_.data(), frames);
    wav_.Write(block_.data(), static_cast<std::size_t>(frames));
  }
}

void SoundFile::RenderTo(std::uint64_t us) {
  lastUs_ = std::max(lastUs_, us);
  RenderFramesTo(SquareWave::FramesOf(lastUs_));
}

// Start and end frames both come from virtual moments, so a tone that
// follows another begins on the very frame where that one ends.
void SoundFile::ToneStarted(std::uint64_t atUs, int hz, std::uint64_t lengthUs) {
  RenderTo(atUs);
  const std::uint64_t start = SquareWave::FramesOf(lastUs_);
  wave_.Start(hz, SquareWave::FramesOf(lastUs_ + lengthUs) - start, start);
}

void SoundFile::ToneSilenced(std::uint64_t atUs) {
  RenderTo(atUs);
  wave_.Silence();
}

void SoundFile::Finish(std::uint64_t endUs) {
  RenderTo(endUs);
  wave_.Silence();
  RenderFramesTo(SquareWave::FramesOf(lastUs_) + SquareWave::kRampFrames);
}

}  // namespace kelvomar::host
