#pragma once
// The PC speaker as a sound card hears it: a square wave, one tone at a time,
// on a timeline of sample frames. The wave keeps its phase when one tone
// follows another, its edges are band-limited so that high tones do not alias
// harshly, it fades in and out over a millisecond so that starts and ends do
// not click, and it plays at about a quarter of full scale. No front end here:
// the audio unit owns the device and the lock.

#include <cstdint>

namespace kelvomar::host {

class SquareWave {
 public:
  static constexpr int kSampleRate = 48000;
  static constexpr int kDefaultVolume = 25;  // percent: a quarter, like a small speaker
  static constexpr int kAmplitude = 32768 * kDefaultVolume / 100;  // at that volume
  static constexpr int kRampFrames = kSampleRate / 1000;
  // Above this the speaker's tone is inaudible anyway, and a square wave
  // cannot be drawn at this sample rate.
  static constexpr int kHighestHz = 20000;

  // A time in microseconds (a moment or a length) as sample frames, rounded down.
  static constexpr std::uint64_t FramesOf(std::uint64_t us) {
    return us * kSampleRate / 1'000'000;
  }

  // A tone of hz for lengthFrames, starting at frame wantedStart or, if that
  // frame has been rendered already, at the next frame rendered. It replaces
  // whatever was to play from its start on.
  void Start(int hz, std::uint64_t lengthFrames, std::uint64_t wantedStart);
  // A tone that follows the latest one without a gap, keeping its phase; or
  // at the next frame rendered, if that one is over or there was none.
  void Follow(int hz, std::uint64_t lengthFrames);
  // Silent from the next frame rendered on.
  void Silence();

  // For a player's speaker, where requests come in real time and may come
  // late: a tone that ends with nothing after it holds its pitch until the
  // next tone follows or Release says none will, so that a join is never a
  // gap; a follower that comes late starts at once and ends when it was due
  // (shortened by its lateness, or down to nothing).
  void HoldJoins(bool hold) { holdJoins_ = hold; }
  // No tone follows the latest: it ends at its end, or at once if held.
  void Release() { awaitingFollower_ = false; }

  // Loudness in percent of full scale (kDefaultVolume: a quarter).
  void SetVolume(int percent);
  // Writes the next frames of the timeline.
  void Render(std::int16_t* out, int frames);

  std::uint64_t position() const { return position_; }  // the next frame Render writes
  // The frame where the latest tone asked for begins (or began).
  std::uint64_t latestStart() const { return next_.on ? next_.start : current_.start; }

 private:
  struct Tone {
    int hz = 0;
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    bool on = false;  // false: no tone
  };
  double NextSample(double dt);

  std::uint64_t position_ = 0;
  Tone current_;
  Tone next_;
  std::uint64_t lastEnd_ = 0;  // end of the latest tone asked for (0: none)
  int soundingHz_ = 0;         // the pitch the fade-out keeps
  double phase_ = 0;           // 0..1, the first half high
  double envelope_ = 0;        // 0..1
  double amplitude_ = kAmplitude;
  bool holdJoins_ = false;
  bool awaitingFollower_ = false;  // the latest tone may yet be followed
};

}  // namespace kelvomar::host
