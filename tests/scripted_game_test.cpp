// A whole game played by the real program, headless, from a replay script:
// "N" at the title, then F10 again and again until submarines sink. The
// score and the count on the final page must be what the submarines that
// sank are worth, their depths read from the trace.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/picture/png.h"
#include "tests/page_text.h"
#include "tests/run_binary.h"
#include "tests/trace_lines.h"

namespace kelvomar {
namespace {

using tests::TempDir;

constexpr int kUntil = 300'000;

std::string DropScript() {
  std::string script = "# no instructions, then a charge every 1500 check points\n1 N\n";
  for (int at = 20'000; at < kUntil; at += 1'500) {
    script += std::to_string(at) + " F10\n";
  }
  return script;
}

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

TEST(ScriptedGame, ScoreAndCountOnThePageAddUpTheSubmarinesThatSank) {
  TempDir dir;
  const std::string replay = dir.Write("drops.txt", DropScript());
  const std::string tracePath = dir.File("trace.txt");
  const std::string shotPath = dir.File("end.png");
  const auto run = tests::RunKelvomar({"--headless", "--replay", replay, "--until",
                                         std::to_string(kUntil), "--trace", tracePath,
                                         "--screenshot", shotPath});
  ASSERT_EQ(run.exitCode, 0) << run.err;

  // Each explosion draws and erases its first frame where the submarine was
  // going; its depth is that frame's y. Every score print shows the sum so
  // far, every count print the sinkings so far.
  std::vector<int> depths;
  std::vector<std::string> tones;
  std::vector<int> scoresPrinted;
  std::vector<int> countsPrinted;
  bool firstFrameShown = false;
  bool inPlay = false;  // the title's tones come before the destroyer's first image
  std::string lastLocate;
  for (const std::string& text : tests::SplitLines(TempDir::Read(tracePath))) {
    const tests::TraceLine line = tests::ParseTraceLine(text);
    const auto lastNumber = [&] { return std::stoi(line.args.substr(line.args.rfind(' ') + 1)); };
    if (line.operation == "PutImageXor" && line.args.starts_with("imgShip ")) {
      inPlay = true;
    } else if (line.operation == "PutImageXor" && line.args.starts_with("imgBlast1 ")) {
      firstFrameShown = !firstFrameShown;
      if (firstFrameShown) depths.push_back(lastNumber());
    } else if (line.operation == "PlayTone" && inPlay) {
      tones.push_back(line.args);
    } else if (line.operation == "Locate") {
      lastLocate = line.args;
    } else if (line.operation == "PrintUsing" && lastLocate == "25 26") {
      scoresPrinted.push_back(lastNumber());
    } else if (line.operation == "PrintUsing" && lastLocate == "25 8") {
      countsPrinted.push_back(lastNumber());
    }
  }
  ASSERT_GE(countsPrinted.size(), 2u) << "the script should sink submarines";
  // The run limit may cut the last explosion short, before its prints.
  ASSERT_LE(depths.size() - countsPrinted.size(), 1u);

  std::vector<int> runningSums;
  std::vector<int> counts;
  std::vector<std::string> expectedTones;
  for (const int depth : depths) {
    runningSums.push_back((runningSums.empty() ? 0 : runningSums.back()) + 2 * depth / 25);
    counts.push_back(static_cast<int>(counts.size()) + 1);
    expectedTones.insert(expectedTones.end(),
                         {"77 1", "107 1", "57 1", "87 1", "37 1", "67 1"});
  }
  runningSums.resize(scoresPrinted.size());
  counts.resize(countsPrinted.size());
  expectedTones.resize(std::min(expectedTones.size(), tones.size()));
  EXPECT_EQ(scoresPrinted, runningSums);
  EXPECT_EQ(countsPrinted, counts);
  EXPECT_EQ(tones, expectedTones);

  platform::Page page;
  std::string error;
  ASSERT_TRUE(host::ReadPagePng(shotPath, page, error)) << error;
  const std::string status = tests::RowText(page, 25);
  EXPECT_EQ(status.substr(2, 5), "Subs:");
  EXPECT_EQ(Trim(status.substr(7, 6)), std::to_string(countsPrinted.back()));
  EXPECT_EQ(status.substr(19, 6), "Score:");
  EXPECT_EQ(Trim(status.substr(25, 6)), std::to_string(scoresPrinted.back()));
}

}  // namespace
}  // namespace kelvomar
