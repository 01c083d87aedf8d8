#include "host/sound/square_wave.h"

#include <algorithm>

namespace kelvomar::host {

namespace {

// Smooths one step of a square wave over the sample either side of it
// (polynomial band-limited step): t is the phase since the step, dt the phase
// per sample.
double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

}  // namespace

void SquareWave::Start(int hz, std::uint64_t lengthFrames, std::uint64_t wantedStart) {
  const std::uint64_t start = std::max(wantedStart, position_);
  const Tone tone{hz, start, start + lengthFrames, true};
  if (start == position_) {
    current_ = tone;
    next_ = {};
  } else {
    next_ = tone;
  }
  lastEnd_ = tone.end;
  awaitingFollower_ = true;
}

void SquareWave::Follow(int hz, std::uint64_t lengthFrames) {
  if (holdJoins_ && awaitingFollower_ && current_.on && !next_.on && lastEnd_ < position_) {
    // Late: the tone before is being held past its end. This one sounds at
    // once and ends when it was due, so the tones after it stay on time.
    lastEnd_ += lengthFrames;
    current_ = {hz, position_, std::max(position_, lastEnd_), true};
    return;
  }
  Start(hz, lengthFrames, lastEnd_);
}

void SquareWave::Silence() {
  current_ = {};
  next_ = {};
  lastEnd_ = 0;
  awaitingFollower_ = false;
}

void SquareWave::SetVolume(int percent) {
  amplitude_ = std::min(32767.0, 32768.0 * std::clamp(percent, 0, 100) / 100);
}

double SquareWave::NextSample(double dt) {
  double value = phase_ < 0.5 ? 1.0 : -1.0;
  value += PolyBlep(phase_, dt);
  double half = phase_ + 0.5;
  if (half >= 1.0) half -= 1.0;
  value -= PolyBlep(half, dt);
  phase_ += dt;
  if (phase_ >= 1.0) phase_ -= 1.0;
  return value;
}

void SquareWave::Render(std::int16_t* out, int frames) {
  constexpr double kStep = 1.0 / kRampFrames;
  for (int i = 0; i < frames; ++i, ++position_) {
    if (next_.on && position_ >= next_.start) {
      current_ = next_;
      next_ = {};
    }
    const bool held = holdJoins_ && awaitingFollower_ && !next_.on;
    if (current_.on && position_ >= current_.end && !held) {
      current_ = {};
    }
    const bool sounding = current_.on && current_.hz <= kHighestHz;
    if (sounding) {
      soundingHz_ = current_.hz;
      envelope_ = std::min(1.0, envelope_ + kStep);
    } else {
      envelope_ = std::max(0.0, envelope_ - kStep);
    }
    if (envelope_ <= 0.0) {
      out[i] = 0;
      continue;
    }
    const double dt = static_cast<double>(soundingHz_) / kSampleRate;
    out[i] = static_cast<std::int16_t>(
        std::clamp(NextSample(dt) * envelope_ * amplitude_, -32768.0, 32767.0));
  }
}

}  // namespace kelvomar::host
