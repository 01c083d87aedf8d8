// The title screen: the outline and its texts, the rings and their tones,
// the pacing of the turns and the answers to the question.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "tests/front_end_fixture.h"
#include "tests/page_text.h"

namespace kelvomar::tests {
namespace {

using platform::PcKey;
using platform::ReplayPress;

// Start-up takes six check points and the outline thirteen more (the start
// text, the move to the start point and the eleven strings).
constexpr std::uint64_t kOutlineDone = 6 + 13;
// A check point in the middle of the drawing of the outline.
constexpr std::uint64_t kWhileDrawing = 12;

const std::uint64_t kTurnToneUs = platform::TicksToMicroseconds(2);

struct Box {
  int left = 640, top = 200, right = -1, bottom = -1;
};

Box ForegroundBox(const platform::Page& page) {
  Box box;
  for (int y = 0; y < platform::Page::kHeight; ++y) {
    for (int x = 0; x < platform::Page::kWidth; ++x) {
      if (page.Pixel(x, y)) {
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
        box.top = std::min(box.top, y);
        box.bottom = std::max(box.bottom, y);
      }
    }
  }
  return box;
}

// The check point tag of the first trace line of an operation with these
// arguments (args empty: any).
std::uint64_t FirstTagOf(FrontEnd& run, std::string_view operation, std::string_view args = {}) {
  for (const TraceLine& line : run.Trace()) {
    if (line.operation == operation && (args.empty() || line.args == args)) {
      return line.checkPoint;
    }
  }
  ADD_FAILURE() << "no " << operation << " " << args << " in the trace";
  return 0;
}

TEST(TitleScreen, OutlineClosesBelowItsStartAndSpansTheHull) {
  FrontEnd run({.until = kOutlineDone});
  ASSERT_EQ(run.Play(StartAndTitle), Outcome::kRunLimit);
  const std::vector<std::string> turtles = run.Operations({"RunTurtle", "Locate"});
  ASSERT_EQ(turtles.size(), 12u);
  EXPECT_EQ(turtles.back(), "RunTurtle \"l1 u1\"");

  const platform::Page& page = run.pc.page();
  EXPECT_EQ(run.pc.screen().currentPoint(), (platform::Point{60, 101}));
  EXPECT_EQ(page.Pixel(60, 100), 1);
  EXPECT_EQ(page.Pixel(60, 101), 1);
  const Box box = ForegroundBox(page);
  EXPECT_EQ(box.left, 60);
  EXPECT_EQ(box.right, 534);
  EXPECT_EQ(box.top, 23);
  EXPECT_EQ(box.bottom, 134);
  // Landmarks of the boat: the periscope head, the pointed bow, the keel.
  EXPECT_EQ(page.Pixel(238, 23), 1);
  EXPECT_EQ(page.Pixel(534, 100), 1);
  EXPECT_EQ(page.Pixel(230, 134), 1);
}

// The texts stand in their cells, and stay readable with all ten rings on
// the page; a whole cycle of rings leaves the picture as it was.
TEST(TitleScreen, TextsInTheirCellsUntouchedByTheRings) {
  FrontEnd probe({.until = 2000});
  probe.Play(StartAndTitle);
  const std::uint64_t firstPoll = FirstTagOf(probe, "ReadKey");
  const std::uint64_t firstErase = FirstTagOf(probe, "DrawCircle", "400 20 145 0");
  const std::uint64_t secondCycle = [&] {
    int draws = 0;
    for (const TraceLine& line : probe.Trace()) {
      if (line.operation == "DrawCircle" && line.args == "400 20 10 1" && ++draws == 2) {
        return line.checkPoint;
      }
    }
    return std::uint64_t{0};
  }();
  ASSERT_GT(secondCycle, firstErase);

  platform::Page picture;
  for (const std::uint64_t until : {firstPoll, firstErase, secondCycle}) {
    SCOPED_TRACE(until);
    FrontEnd run({.until = until});
    ASSERT_EQ(run.Play(StartAndTitle), Outcome::kRunLimit);
    const platform::Page& page = run.pc.page();
    EXPECT_EQ(RowText(page, 13).substr(27, 8), "Kelvomar");
    EXPECT_EQ(RowText(page, 15).substr(24, 11), "by Quorrick");
    EXPECT_EQ(RowText(page, 23),
              std::string(19, ' ') + "Do You Want Instructions (Y/N) ?" + std::string(29, ' '));
    if (until == firstPoll) {
      picture = page;
    }
  }
  FrontEnd run({.until = secondCycle});
  run.Play(StartAndTitle);
  EXPECT_TRUE(run.pc.page() == picture) << "erasing the rings left marks on the picture";
}

// Two cycles and the first pass of a third: draw 10, 25, ..., 145, erase
// 145, ..., 10, with a tone at the first pass and two at every turn.
TEST(TitleScreen, RingsOfACycleWithTheirTones) {
  FrontEnd probe({.until = 5000});
  probe.Play(StartAndTitle);
  std::vector<std::string> ops = probe.Operations({"DrawCircle", "PlayTone", "Beep"});

  std::vector<std::string> expected;
  const std::string tone = "PlayTone 1000 2";
  auto ring = [](int radius, int colour) {
    return "DrawCircle 400 20 " + std::to_string(radius) + " " + std::to_string(colour);
  };
  for (int cycle = 0; cycle < 2; ++cycle) {
    for (int pass = 1; pass <= 10; ++pass) {
      expected.push_back(ring(10 + 15 * (pass - 1), 1));
      if (pass == 1) expected.push_back(tone);
      if (pass == 10) expected.push_back(tone);
    }
    for (int pass = 11; pass <= 20; ++pass) {
      expected.push_back(ring(145 - 15 * (pass - 11), 0));
      if (pass == 11) expected.push_back(tone);
      if (pass == 20) expected.push_back(tone);
    }
  }
  expected.push_back(ring(10, 1));
  expected.push_back(tone);
  ASSERT_GE(ops.size(), expected.size());
  ops.resize(expected.size());
  EXPECT_EQ(ops, expected);
}

// The turns are held by the tones: the second tone of a turn waits for the
// first. On a machine fast enough to draw a phase within a tone, the tones
// alone set the rhythm, one every two ticks.
TEST(TitleScreen, TurnsArePacedByTheToneWaits) {
  constexpr platform::Costs fast{.checkPoint = 1, .plotPixel = 1, .linePoint = 0, .turtleCommand = 0,
          .ellipsePoint = 0, .imageCall = 0, .imageByte = 0, .textCall = 0,
          .textCharacter = 0, .numberFormat = 0, .clearPage = 0, .scroll = 0,
          .keyPoll = 0, .otherCall = 0};
  struct Case {
    const char* name;
    platform::Costs costs;
    bool phaseWithinATone;
  };
  const Case cases[] = {{"default", platform::kDefaultCosts, false}, {"fast", fast, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrontEnd run({.until = 5000, .costs = c.costs});
    run.Play(StartAndTitle);
    const std::vector<Tone>& tones = run.host.tones;
    ASSERT_GE(tones.size(), 7u);
    for (std::size_t k = 1; k + 1 < 7; k += 2) {
      SCOPED_TRACE(k);
      // tones[k] ends a phase (step 18), tones[k + 1] opens the next (step 16).
      EXPECT_EQ(tones[k + 1].startUs, tones[k].startUs + kTurnToneUs);
      const std::uint64_t phase = tones[k].startUs - tones[k - 1].startUs;
      if (c.phaseWithinATone) {
        EXPECT_EQ(phase, kTurnToneUs);
      } else {
        EXPECT_GT(phase, kTurnToneUs);
      }
    }
  }
}

// One phase (ten rings and the turn that follows) lasts about 0.6 s on the
// virtual clock, within a quarter either way.
TEST(TitleScreen, RingPhaseLastsAboutSixTenthsOfASecond) {
  FrontEnd run({.until = 5000});
  run.Play(StartAndTitle);
  const std::vector<Tone>& tones = run.host.tones;
  ASSERT_GE(tones.size(), 7u);
  // From the end of the first cycle to the end of the second: two phases.
  const double phaseS = static_cast<double>(tones[5].startUs - tones[1].startUs) / 2e6;
  RecordProperty("ring_phase_ms", static_cast<int>(phaseS * 1000));
  EXPECT_GT(phaseS, 0.45);
  EXPECT_LT(phaseS, 0.75);
}

// A key typed while the picture is drawn is read by the first poll and
// acted on at the end of pass 1: the answers end the stage there, any other
// key gets a beep (after the pass's tone) and the rings go on.
TEST(TitleScreen, KeyTypedDuringDrawingActsAtTheEndOfPassOne) {
  struct Case {
    PcKey key;
    std::optional<bool> answer;  // nothing: not an answer
  };
  const Case cases[] = {
      {PcKey::Character('Y'), true},  {PcKey::Character('y'), true},
      {PcKey::Character('N'), false}, {PcKey::Character('n'), false},
      {PcKey::Character('x'), {}},    {PcKey::Character('\r'), {}},
      {PcKey::Up(), {}},              {PcKey::Function(10), {}},
      {PcKey::Function(1), {}},
  };
  for (const Case& c : cases) {
    char name[2];
    SCOPED_TRACE(platform::KeyName(c.key, name));
    std::vector<ReplayPress> presses{{kWhileDrawing, c.key}};
    if (!c.answer) presses.push_back({1000, PcKey::Character('n')});
    FrontEnd run({.until = 100000, .replay = presses});
    bool answer = false;
    ASSERT_EQ(run.Play([&](game::Game& g) {
      g.StartUp();
      answer = g.TitleScreen();
    }),
              Outcome::kReturned);
    const std::vector<std::string> ops = run.Operations({"DrawCircle", "PlayTone", "Beep"});
    ASSERT_GE(ops.size(), 2u);
    EXPECT_EQ(ops[0], "DrawCircle 400 20 10 1");
    EXPECT_EQ(ops[1], "PlayTone 1000 2");
    if (c.answer) {
      EXPECT_EQ(answer, *c.answer);
      EXPECT_EQ(ops.size(), 2u);
    } else {
      EXPECT_FALSE(answer);
      ASSERT_GE(ops.size(), 4u);
      EXPECT_EQ(ops[2], "Beep");
      EXPECT_EQ(ops[3], "DrawCircle 400 20 25 1");
      EXPECT_EQ(std::count(ops.begin(), ops.end(), "Beep"), 1);
      // The beep waited for the tone of pass 1 to end.
      ASSERT_GE(run.host.tones.size(), 2u);
      EXPECT_EQ(run.host.tones[1].hz, 800);
      EXPECT_EQ(run.host.tones[1].startUs, run.host.tones[0].startUs + kTurnToneUs);
    }
  }
}

// F7 gives its soft-key text one character per poll: eight beeps, one per
// pass, and a key typed meanwhile is read only after them.
TEST(TitleScreen, SoftKeyTextIsReadOneCharacterPerPoll) {
  FrontEnd run({.until = 100000, .replay = {{kWhileDrawing, PcKey::Function(7)},
                           {kWhileDrawing + 1, PcKey::Character('Y')}}});
  bool answer = false;
  ASSERT_EQ(run.Play([&](game::Game& g) {
    g.StartUp();
    answer = g.TitleScreen();
  }),
            Outcome::kReturned);
  EXPECT_TRUE(answer);
  const std::vector<std::string> polls = run.Operations({"ReadKey"});
  const std::vector<std::string> expected{
      R"(ReadKey "2")", R"(ReadKey "1")", R"(ReadKey "0")", R"(ReadKey "-")",
      R"(ReadKey "9")", R"(ReadKey "9")", R"(ReadKey "9")", R"(ReadKey "\r")",
      R"(ReadKey "Y")"};
  EXPECT_EQ(polls, expected);
  const std::vector<std::string> ops = run.Operations({"DrawCircle", "Beep"});
  EXPECT_EQ(std::count(ops.begin(), ops.end(), "Beep"), 8);
  EXPECT_EQ(std::count_if(ops.begin(), ops.end(),
                          [](const std::string& op) { return op.starts_with("DrawCircle"); }),
            9);
}

}  // namespace
}  // namespace kelvomar::tests
