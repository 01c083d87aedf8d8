// A short stretch of loaded play, replayed by the real program headless,
// against the trace and the final page recorded from an earlier build: every
// line of the trace and every pixel of the page must be the same. The play
// keeps all eight charge slots busy, changes the destroyer's speed and sinks
// a submarine, so every image is drawn at every bit offset the game reaches,
// the explosion's tones sound and the status line is rewritten.
//
// The fixtures were made with
//   kelvomar --headless --replay loaded_play.replay --until 20400
//            --trace loaded_play.trace --screenshot loaded_play.png
// Make them again only for a change that is meant to alter what the game does.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/picture/png.h"
#include "tests/run_binary.h"

namespace kelvomar {
namespace {

using tests::TempDir;

const std::string kFixtures = KELVOMAR_FIXTURES;
const std::string kUntil = "20400";

// The first line where the two traces part, with its number, or "" when
// they are the same.
std::string FirstDifference(const std::string& expected, const std::string& actual) {
  const std::vector<std::string> want = tests::SplitLines(expected);
  const std::vector<std::string> got = tests::SplitLines(actual);
  for (std::size_t i = 0; i < want.size() || i < got.size(); ++i) {
    const std::string w = i < want.size() ? want[i] : "(end of trace)";
    const std::string g = i < got.size() ? got[i] : "(end of trace)";
    if (w != g) {
      return "line " + std::to_string(i + 1) + ": expected \"" + w + "\", got \"" + g + "\"";
    }
  }
  return expected == actual ? "" : "the same lines, but the bytes differ (line ends?)";
}

platform::Page ReadPage(const std::string& path) {
  platform::Page page;
  std::string error;
  EXPECT_TRUE(host::ReadPagePng(path, page, error)) << error;
  return page;
}

TEST(GoldenReplay, LoadedPlayTracesAndDrawsExactlyAsRecorded) {
  TempDir dir;
  const std::string trace = dir.File("trace.txt");
  const std::string shot = dir.File("end.png");
  const auto run =
      tests::RunKelvomar({"--headless", "--replay", kFixtures + "/loaded_play.replay", "--until",
                            kUntil, "--trace", trace, "--screenshot", shot});
  ASSERT_EQ(run.exitCode, 0) << run.err;

  const std::string expected = TempDir::Read(kFixtures + "/loaded_play.trace");
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(FirstDifference(expected, TempDir::Read(trace)), "");
  EXPECT_TRUE(ReadPage(shot) == ReadPage(kFixtures + "/loaded_play.png"));
}

// With the trace off the program takes its quicker paths; what it draws
// must not change with them.
TEST(GoldenReplay, LoadedPlayDrawsTheSamePageWithTheTraceOff) {
  TempDir dir;
  const std::string shot = dir.File("end.png");
  const auto run = tests::RunKelvomar({"--headless", "--replay",
                                         kFixtures + "/loaded_play.replay", "--until", kUntil,
                                         "--screenshot", shot});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(ReadPage(shot) == ReadPage(kFixtures + "/loaded_play.png"));
}

}  // namespace
}  // namespace kelvomar
