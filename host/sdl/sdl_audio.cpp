#include "host/sdl/sdl_audio.h"

#include <SDL.h>

#include "host/steady_clock.h"

namespace kelvomar::host {

std::unique_ptr<SdlSpeaker> SdlSpeaker::Open(int volume, PaceStats* stats, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("no sound: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlSpeaker> speaker(new SdlSpeaker());
  speaker->volume_ = volume;
  speaker->stats_ = stats;
  if (!speaker->OpenDevice(error)) {
    return nullptr;  // the destructor quits the audio subsystem
  }
  return speaker;
}

bool SdlSpeaker::OpenDevice(std::string& error) {
  SDL_AudioSpec want{};
  want.freq = SquareWave::kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = kBlockFrames;
  want.callback = &SdlSpeaker::Fill;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the device really takes, and
  // the wave is always drawn at 48 kHz in blocks of 512 frames.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    error = std::string("no sound: ") + SDL_GetError();
    return false;
  }
  blockFrames_ = have.samples;
  wave_ = SquareWave();
  wave_.HoldJoins(true);  // real time may slip: a late join is shortened, never a gap
  wave_.SetVolume(volume_);
  filled_ = false;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

SdlSpeaker::~SdlSpeaker() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSpeaker::Fill(void* self, std::uint8_t* stream, int bytes) {
  auto& speaker = *static_cast<SdlSpeaker*>(self);
  const std::uint64_t now = SteadyClock::Now();
  const int frames = bytes / static_cast<int>(sizeof(std::int16_t));
  if (speaker.stats_ != nullptr) {
    speaker.CountFill(now, frames);
  }
  speaker.filled_ = true;
  speaker.fillRealUs_ = now;
  speaker.fillFrame_ = speaker.wave_.position();
  speaker.wave_.Render(reinterpret_cast<std::int16_t*>(stream), frames);
}

// Runs in the audio thread, under the device lock. A block asked for more
// than a block's time after the one before it came after the device had
// played all it had: an underrun.
void SdlSpeaker::CountFill(std::uint64_t now, int frames) {
  const std::uint64_t blockUs = static_cast<std::uint64_t>(frames) * 1'000'000 / SquareWave::kSampleRate;
  if (filled_ && now - fillRealUs_ > 2 * blockUs) {
    ++stats_->audioUnderruns;
  }
  if (requestPending_ && requestFrame_ < wave_.position() + static_cast<std::uint64_t>(frames)) {
    stats_->toneToSample.Add(now - requestUs_);
    requestPending_ = false;
  }
}

void SdlSpeaker::Start(int hz, std::uint64_t lengthUs, bool follows) {
  if (device_ == 0) {
    return;
  }
  const std::uint64_t nowUs = SteadyClock::Now();
  const std::uint64_t lengthFrames = SquareWave::FramesOf(lengthUs);
  SDL_LockAudioDevice(device_);
  if (follows) {
    wave_.Follow(hz, lengthFrames);  // on the sound card's own clock
  } else {
    // The frame that belongs to this moment: the audio thread filled a
    // block at fillRealUs_, so this moment falls into the next block, as far
    // into it as real time has gone on since.
    std::uint64_t wanted = wave_.position();
    if (filled_) {
      const std::uint64_t sinceUs = nowUs - fillRealUs_;
      if (sinceUs * SquareWave::kSampleRate < 2'000'000ull * static_cast<unsigned>(blockFrames_)) {
        wanted = fillFrame_ + static_cast<std::uint64_t>(blockFrames_) +
                 SquareWave::FramesOf(sinceUs);
      }
    }
    wave_.Start(hz, lengthFrames, wanted);
  }
  requestUs_ = nowUs;
  requestFrame_ = wave_.latestStart();
  requestPending_ = true;
  SDL_UnlockAudioDevice(device_);
}

void SdlSpeaker::Silence() {
  if (device_ == 0) {
    return;
  }
  SDL_LockAudioDevice(device_);
  wave_.Silence();
  SDL_UnlockAudioDevice(device_);
}

void SdlSpeaker::Ended() {
  if (device_ == 0) {
    return;
  }
  SDL_LockAudioDevice(device_);
  wave_.Release();
  SDL_UnlockAudioDevice(device_);
}

void SdlSpeaker::Hold(bool held) {
  if (held && device_ != 0) {
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  } else if (!held && device_ == 0 && !lost_) {
    std::string error;
    if (!OpenDevice(error)) {
      lost_ = true;
      std::fprintf(stderr, "kelvomar: %s; playing silently\n", error.c_str());
    }
  }
}

}  // namespace kelvomar::host
