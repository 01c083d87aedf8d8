// The instruction pages and the title marquee: the pages as the player reads
// them, the marquee's row after each phase, the keys that end a wait and
// those that are lost, and the panic key inside a busy count.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "tests/front_end_fixture.h"
#include "tests/page_text.h"

namespace kelvomar::tests {
namespace {

using platform::PcKey;
using platform::ReplayPress;

auto StartAndInstructions = [](game::Game& g) {
  g.StartUp();
  g.InstructionPages();
};

// Page 1 is written well within this many check points; the key that
// leaves it arrives here.
constexpr std::uint64_t kPage1Key = 100;
// Enough for a whole cycle of the marquee and a good part of the next.
constexpr std::uint64_t kMarqueeProbe = 12000;

std::string Trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::vector<std::string> Fixture(const char* name) {
  std::ifstream in(std::string(KELVOMAR_FIXTURES) + "/" + name);
  std::vector<std::string> rows;
  for (std::string line; std::getline(in, line);) rows.push_back(line);
  return rows;
}

std::vector<std::string> PageRows(const platform::Page& page) {
  std::vector<std::string> rows;
  for (int row = 1; row <= 25; ++row) rows.push_back(Trimmed(RowText(page, row)));
  return rows;
}

// Check point tags of the marquee's landmarks, from one run left alone on
// page 2.
struct Landmarks {
  std::uint64_t firstKel = 0;         // the first print of "KEL "
  std::uint64_t firstSwitch = 0;      // the poll of the pass that ends the first slide
  std::uint64_t firstVomar = 0;       // the first print of "VOMAR "
  std::uint64_t secondSwitch = 0;     // the poll of the pass that ends the second slide
  std::uint64_t wipePoll = 0;         // the poll of the pass that wipes
  std::uint64_t wipe = 0;             // the wipe itself
};

Landmarks FindLandmarks() {
  FrontEnd probe({.until = kMarqueeProbe, .replay = {{kPage1Key, PcKey::Character('a')}}});
  EXPECT_EQ(probe.Play(StartAndInstructions), Outcome::kRunLimit);
  Landmarks at;
  std::uint64_t lastPoll = 0;
  std::uint64_t pollBefore = 0;
  bool afterVomar = false;
  for (const TraceLine& line : probe.Trace()) {
    if (line.operation == "ReadKey") {
      pollBefore = lastPoll;
      lastPoll = line.checkPoint;
      // The last poll right after a "VOMAR " print finds the slide done.
      if (afterVomar && at.wipe == 0) at.secondSwitch = line.checkPoint;
      afterVomar = false;
    }
    if (line.operation != "PrintText") continue;
    afterVomar = line.args == R"("VOMAR ")";
    if (line.args == R"("KEL ")" && at.firstKel == 0) at.firstKel = line.checkPoint;
    if (afterVomar && at.firstVomar == 0) {
      at.firstVomar = line.checkPoint;
      at.firstSwitch = pollBefore;  // the pass before this one printed nothing
    }
    if (line.args == R"("            ")" && at.wipe == 0) {
      at.wipe = line.checkPoint;
      at.wipePoll = lastPoll;
    }
  }
  EXPECT_NE(at.firstKel, 0u);
  EXPECT_NE(at.wipe, 0u);
  return at;
}

TEST(InstructionPages, EveryLineAtItsRowAndColumn) {
  const Landmarks at = FindLandmarks();
  struct Case {
    const char* fixture;
    std::uint64_t until;
  };
  const Case cases[] = {{"instructions_page1.txt", kPage1Key - 1},
                        {"instructions_page2.txt", at.firstKel}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    FrontEnd run({.until = c.until, .replay = {{kPage1Key, PcKey::Character('a')}}});
    ASSERT_EQ(run.Play(StartAndInstructions), Outcome::kRunLimit);
    EXPECT_EQ(PageRows(run.pc.page()), Fixture(c.fixture));
  }
}

// Row 25 read back cell by cell after each phase of the marquee: the prompt
// stays intact at columns 22..44 throughout.
TEST(TitleMarquee, BottomRowAfterEachPhase) {
  const Landmarks at = FindLandmarks();
  const std::string prompt = std::string(21, ' ') + "Press any key to start ";
  struct Case {
    const char* phase;
    std::uint64_t until;
    std::string row;
  };
  const Case cases[] = {
      {"before the first slide", at.firstKel, Trimmed(prompt)},
      {"one step in", at.firstKel + 1, prompt + std::string(19, ' ') + "KEL"},
      {"first slide done", at.firstVomar, prompt + "KEL"},
      {"title assembled", at.wipe, prompt + "KEL VOMAR"},
      {"wiped after the pause", at.wipe + 1, Trimmed(prompt)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phase);
    FrontEnd run({.until = c.until, .replay = {{kPage1Key, PcKey::Character('a')}}});
    ASSERT_EQ(run.Play(StartAndInstructions), Outcome::kRunLimit);
    EXPECT_EQ(Trimmed(RowText(run.pc.page(), 25)), c.row);
  }
}

// F7 on page 1: "2" leaves page 1, "1" ends the marquee after its first
// step; the rest of the soft-key text is never read.
TEST(TitleMarquee, SoftKeyEndsItAfterASingleStep) {
  FrontEnd run({.until = kMarqueeProbe, .replay = {{10, PcKey::Function(7)}}});
  ASSERT_EQ(run.Play(StartAndInstructions), Outcome::kReturned);
  std::vector<std::string> keys;
  for (const std::string& poll : run.Operations({"ReadKey"})) {
    if (poll != R"(ReadKey "")") keys.push_back(poll);
  }
  EXPECT_EQ(keys, (std::vector<std::string>{R"(ReadKey "2")", R"(ReadKey "1")"}));
  const std::vector<std::string> prints = run.Operations({"PrintText"});
  EXPECT_EQ(prints.back(), R"(PrintText "KEL ")");
  EXPECT_EQ(Trimmed(RowText(run.pc.page(), 25)),
            std::string(21, ' ') + "Press any key to start " + std::string(19, ' ') + "KEL");
  // The print was followed by its busy count before the stage ended.
  const std::vector<TraceLine> trace = run.Trace();
  EXPECT_GE(run.pc.checkPoints() - trace.back().checkPoint, 120u);
}

// A key taken by the poll of a switching pass, or of the wiping pass, is
// lost and the marquee goes on; the next key ends it as usual.
TEST(TitleMarquee, KeyLostOnASwitchingPass) {
  const Landmarks at = FindLandmarks();
  struct Case {
    const char* pass;
    std::uint64_t poll;
  };
  const Case cases[] = {{"end of the first slide", at.firstSwitch},
                        {"end of the second slide", at.secondSwitch},
                        {"end of the pause", at.wipePoll}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pass);
    ASSERT_NE(c.poll, 0u);
    FrontEnd run({.until = kMarqueeProbe, .replay = {{kPage1Key, PcKey::Character('a')},
                             {c.poll, PcKey::Character('z')},
                             {c.poll + 1000, PcKey::Character('q')}}});
    ASSERT_EQ(run.Play(StartAndInstructions), Outcome::kReturned);
    std::vector<std::uint64_t> keyPolls;
    for (const TraceLine& line : run.Trace()) {
      if (line.operation == "ReadKey" && line.args != R"("")") keyPolls.push_back(line.checkPoint);
    }
    ASSERT_EQ(keyPolls.size(), 3u);  // page 1's key, the lost one, the one that ends it
    EXPECT_EQ(keyPolls[1], c.poll);
    EXPECT_GT(run.pc.checkPoints(), c.poll + 1000);
  }
}

// F5 ends the program at the check point it arrives at, wherever the front
// end is: drawing the title, running the rings, waiting on page 1, inside a
// busy count of the marquee.
TEST(FrontEnd, PanicKeyEndsTheProgramAtOnce) {
  const Landmarks at = FindLandmarks();
  struct Case {
    const char* where;
    bool title;
    std::uint64_t press;
  };
  const Case cases[] = {
      {"drawing the title", true, 12},
      {"running the rings", true, 300},
      {"waiting on page 1", false, 60},
      {"in a busy count", false, at.firstKel + 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    std::vector<ReplayPress> presses{{c.press, PcKey::Function(5)},
                                     {kPage1Key, PcKey::Character('a')}};
    std::sort(presses.begin(), presses.end(),
              [](const ReplayPress& a, const ReplayPress& b) { return a.checkPoint < b.checkPoint; });
    FrontEnd run({.until = kMarqueeProbe, .replay = presses});
    ASSERT_EQ(run.Play([&](game::Game& g) {
      g.StartUp();
      if (c.title) {
        g.TitleScreen();
      } else {
        g.InstructionPages();
      }
    }),
              Outcome::kProgramEnd);
    const std::vector<TraceLine> trace = run.Trace();
    ASSERT_GE(trace.size(), 3u);
    EXPECT_EQ(trace[trace.size() - 3].operation, "Dispatch");
    EXPECT_EQ(trace[trace.size() - 3].checkPoint, c.press);
    EXPECT_EQ(trace.back().operation, "EndProgram");
    EXPECT_EQ(run.pc.page().CountForeground(), 0);
  }
}

}  // namespace
}  // namespace kelvomar::tests
