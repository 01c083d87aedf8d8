// The run's sound as a WAV file (--wav), heard back from the file: the
// title's joined tones, the beep, the explosion's tones, each where the
// virtual clock puts it and as long as its ticks; and silence from the
// moment the break key stops the speaker.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/game.h"
#include "host/headless.h"
#include "host/paced/paced_host.h"
#include "host/sound/sound_file.h"
#include "platform/pc.h"
#include "tests/run_binary.h"

namespace kelvomar {
namespace {

using host::SquareWave;
using tests::TempDir;

// Notes each tone it hears of, and passes it on to the sound file.
struct ToneLog final : host::ToneListener {
  explicit ToneLog(host::ToneListener& f) : file(f) {}
  struct Tone {
    int hz;
    std::uint64_t startUs;
    std::uint64_t lengthUs;
  };
  host::ToneListener& file;
  std::vector<Tone> tones;
  void ToneStarted(std::uint64_t atUs, int hz, std::uint64_t lengthUs) override {
    tones.push_back({hz, atUs, lengthUs});
    file.ToneStarted(atUs, hz, lengthUs);
  }
  void ToneSilenced(std::uint64_t atUs) override { file.ToneSilenced(atUs); }
};

// The samples of a 48 kHz mono 16-bit WAV file, its header checked.
std::vector<std::int16_t> ReadWav(const std::string& path) {
  const std::string bytes = TempDir::Read(path);
  EXPECT_GE(bytes.size(), 44u);
  if (bytes.size() < 44) return {};
  const auto u16 = [&](std::size_t at) {
    return static_cast<unsigned>(static_cast<unsigned char>(bytes[at]) |
                                 static_cast<unsigned char>(bytes[at + 1]) << 8);
  };
  const auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(u16(20), 1u);      // PCM
  EXPECT_EQ(u16(22), 1u);      // mono
  EXPECT_EQ(u32(24), 48000u);  // frames per second
  EXPECT_EQ(u16(34), 16u);     // bits
  EXPECT_EQ(bytes.substr(36, 4), "data");
  EXPECT_EQ(u32(40), bytes.size() - 44);
  EXPECT_EQ(u32(4), bytes.size() - 8);
  std::vector<std::int16_t> samples((bytes.size() - 44) / 2);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<std::int16_t>(u16(44 + 2 * i));
  }
  return samples;
}

bool Quiet(std::int16_t s) { return std::abs(int{s}) < SquareWave::kAmplitude / 4; }

// Periods of the wave in [from, to): its rising crossings.
int Periods(const std::vector<std::int16_t>& s, std::uint64_t from, std::uint64_t to) {
  int n = 0;
  for (std::uint64_t i = from + 1; i < to && i < s.size(); ++i) n += s[i - 1] < 0 && s[i] >= 0;
  return n;
}

// Two quiet samples in a row anywhere in [from, to): a gap.
bool HasGap(const std::vector<std::int16_t>& s, std::uint64_t from, std::uint64_t to) {
  for (std::uint64_t i = from + 1; i < to && i < s.size(); ++i) {
    if (Quiet(s[i - 1]) && Quiet(s[i])) return true;
  }
  return false;
}

TEST(SoundFile, TheGamesTonesAreInTheFileWhereAndAsLongAsTheClockSays) {
  // A wrong key at the title (a beep), then N, then a charge now and then
  // until submarines sink.
  std::vector<platform::ReplayPress> presses = {{6000, platform::PcKey::Character('x')},
                                                {9000, platform::PcKey::Character('N')}};
  for (std::uint64_t at = 40'000; at < 300'000; at += 1'500) {
    presses.push_back({at, platform::PcKey::Function(10)});
  }
  TempDir dir;
  const std::string path = dir.File("sound.wav");
  std::vector<ToneLog::Tone> tones;
  {
    host::WavWriter wav;
    std::string error;
    ASSERT_TRUE(wav.Open(path, SquareWave::kSampleRate, error)) << error;
    host::SoundFile sound(wav, SquareWave::kDefaultVolume);
    ToneLog log(sound);
    // The headless run's own host: the paced host, unpaced, over no window.
    host::HeadlessBackend backend;
    host::PacedHost paced(backend, {1.0, true, nullptr, &log});
    platform::PcOptions options;
    options.host = &paced;
    options.replay = presses;
    options.until = 300'000;
    platform::Pc pc(std::move(options));
    auto game = std::make_unique<game::Game>(pc);
    EXPECT_THROW(game->Run(), platform::RunLimitReached);
    sound.Finish(pc.clockUs());
    ASSERT_TRUE(wav.Finish(error)) << error;
    tones = log.tones;
  }
  const std::vector<std::int16_t> s = ReadWav(path);
  ASSERT_GT(tones.size(), 20u);

  int joinedTitlePairs = 0;
  int beeps = 0;
  int explosions = 0;
  for (std::size_t i = 0; i < tones.size(); ++i) {
    const auto& t = tones[i];
    const std::uint64_t start = SquareWave::FramesOf(t.startUs);
    const std::uint64_t end = SquareWave::FramesOf(t.startUs + t.lengthUs);
    const bool joinedBefore = i > 0 && tones[i - 1].startUs + tones[i - 1].lengthUs == t.startUs;
    const bool joinedAfter = i + 1 < tones.size() && t.startUs + t.lengthUs == tones[i + 1].startUs;
    // Its pitch, without a gap, for its whole length.
    const double expected = t.hz * static_cast<double>(end - start) / SquareWave::kSampleRate;
    EXPECT_NEAR(Periods(s, start, end), expected, 1.5) << "tone " << i << " of " << t.hz << " Hz";
    EXPECT_FALSE(HasGap(s, start + (joinedBefore ? 0 : SquareWave::kRampFrames), end)) << "tone " << i;
    if (!joinedBefore) {
      // Silent before it, and sounding within one output block of its moment.
      EXPECT_TRUE(Quiet(s[start - 1])) << "tone " << i;
      const auto first = std::find_if(s.begin() + static_cast<std::ptrdiff_t>(start), s.end(),
                                      [](std::int16_t v) { return v != 0; });
      EXPECT_LE(first - s.begin(), static_cast<std::ptrdiff_t>(start + 512)) << "tone " << i;
    }
    if (!joinedAfter) {
      // Its length, within a millisecond: sounding up to its end, silent
      // after its fade.
      EXPECT_FALSE(Quiet(s[end - 48]) && Quiet(s[end - 47])) << "tone " << i;
      for (std::uint64_t f = end + SquareWave::kRampFrames; f < end + 2 * SquareWave::kRampFrames; ++f) {
        ASSERT_EQ(s[f], 0) << "tone " << i << " frame " << f;
      }
    }
    if (t.hz == 1000 && joinedAfter && tones[i + 1].hz == 1000) {
      EXPECT_FALSE(HasGap(s, start + (joinedBefore ? 0 : SquareWave::kRampFrames),
                          SquareWave::FramesOf(tones[i + 1].startUs + tones[i + 1].lengthUs)));
      ++joinedTitlePairs;
    }
    beeps += t.hz == 800 && t.lengthUs == platform::TicksToMicroseconds(4);
    // The explosion: six tones, back to back in pairs, in this order.
    const int kBlast[] = {77, 107, 57, 87, 37, 67};
    if (i + 6 <= tones.size() &&
        std::equal(std::begin(kBlast), std::end(kBlast), tones.begin() + static_cast<std::ptrdiff_t>(i),
                   [](int hz, const ToneLog::Tone& tone) { return tone.hz == hz; })) {
      ++explosions;
    }
  }
  EXPECT_GE(joinedTitlePairs, 3);
  EXPECT_EQ(beeps, 1);
  EXPECT_GE(explosions, 1);
}

// The file is exact: the same game gives the same bytes, run after run.
TEST(SoundFile, TheSameRunGivesTheSameFile) {
  TempDir dir;
  const std::string script = dir.Write("r.txt", "6000 x\n9000 N\n");
  for (const char* name : {"a.wav", "b.wav"}) {
    const auto r = tests::RunKelvomar(
        {"--headless", "--replay", script, "--until", "30000", "--wav", dir.File(name)});
    EXPECT_EQ(r.exitCode, 0) << r.err;
  }
  const std::string a = TempDir::Read(dir.File("a.wav"));
  EXPECT_GT(a.size(), 48'000u);
  EXPECT_TRUE(a == TempDir::Read(dir.File("b.wav")));
  const auto bad = tests::RunKelvomar({"--headless", "--until", "10", "--wav", dir.File("no/such/x.wav")});
  EXPECT_EQ(bad.exitCode, 2);
}

// The break key stops the speaker at once: the file falls silent at the
// break's moment, not at the host's next look some while later. Break at the
// title, while its first tone sounds; the run cut off right at the break
// gives that moment (its file ends there, with the fade).
TEST(SoundFile, TheBreakKeySilencesTheFileAtItsMoment) {
  constexpr int kBreakAt = 40;  // a check point while the title's first tone sounds
  constexpr int kLater = 50;    // one before that tone would have ended
  TempDir dir;
  const std::string withBreak = dir.Write("break.txt", std::to_string(kBreakAt) + " Break\n");
  const std::string without = dir.Write("none.txt", "");
  // The number of frames up to a check point's moment, from a run cut off there.
  const auto framesTo = [&](int checkPoint) {
    const std::string wav = dir.File("to" + std::to_string(checkPoint) + ".wav");
    const auto r = tests::RunKelvomar({"--headless", "--replay", withBreak, "--until",
                                       std::to_string(checkPoint), "--wav", wav});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return ReadWav(wav).size() - SquareWave::kRampFrames;
  };
  const std::uint64_t breakFrame = framesTo(kBreakAt);
  const std::uint64_t laterFrame = framesTo(kLater);
  ASSERT_GT(laterFrame, breakFrame + 10 * SquareWave::kRampFrames);

  std::vector<std::int16_t> files[2];
  for (int i = 0; i < 2; ++i) {
    const std::string wav = dir.File("whole" + std::to_string(i) + ".wav");
    const auto r = tests::RunKelvomar({"--headless", "--replay", i == 0 ? without : withBreak,
                                       "--until", std::to_string(kLater + 1), "--wav", wav});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    files[i] = ReadWav(wav);
    ASSERT_GT(files[i].size(), laterFrame);
  }
  const auto& played = files[0];
  const auto& broken = files[1];
  // Without the break the tone sounds on past the later check point: the
  // break cut a tone short.
  EXPECT_GT(Periods(played, breakFrame + SquareWave::kRampFrames, laterFrame), 20);
  // With it: the same sound up to the break's frame, the fade from that
  // very frame, then nothing.
  const auto parted = std::mismatch(played.begin(), played.end(), broken.begin(), broken.end());
  EXPECT_EQ(parted.first - played.begin(), static_cast<std::ptrdiff_t>(breakFrame));
  EXPECT_FALSE(Quiet(broken[breakFrame - 1]) && Quiet(broken[breakFrame - 2]));
  for (std::uint64_t f = breakFrame + SquareWave::kRampFrames; f < laterFrame; ++f) {
    ASSERT_EQ(broken[f], 0) << "frame " << f << ", the break at frame " << breakFrame;
  }
}

}  // namespace
}  // namespace kelvomar
