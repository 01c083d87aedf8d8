// Tones on the virtual clock, the random generator, check points and the
// trace of the emulated PC.

#include <gtest/gtest.h>

#include "platform/random.h"
#include "tests/page_text.h"
#include "test_machine.h"

namespace kelvomar::platform {
namespace {

using tests::TestMachine;

TEST(Tone, ARequestWaitsForTheToneBeforeIt) {
  TestMachine m;
  Pc& pc = *m.pc;
  const std::uint64_t start = pc.clockUs();
  pc.PlayTone(77, 1);
  EXPECT_LT(pc.clockUs() - start, 1000u) << "returns at once while the tone plays";
  pc.PlayTone(107, 1);
  const std::uint64_t oneTick = TicksToMicroseconds(1);
  EXPECT_GE(pc.clockUs() - start, oneTick);
  EXPECT_LT(pc.clockUs() - start, oneTick + 1000u);
  // A beep is 4 ticks of 800 Hz under the same rule.
  pc.Beep();
  EXPECT_EQ(pc.toneEndUs() - pc.clockUs(), TicksToMicroseconds(4));
}

TEST(Tone, NoWaitOnceTheToneHasEnded) {
  TestMachine m;
  Pc& pc = *m.pc;
  pc.PlayTone(1000, 2);
  while (pc.ToneSounding()) {
    pc.CheckPoint();
  }
  const std::uint64_t before = pc.clockUs();
  pc.PlayTone(1000, 2);
  EXPECT_LT(pc.clockUs() - before, 1000u);
}

TEST(Tone, TicksAre182PerTenSeconds) {
  EXPECT_EQ(TicksToMicroseconds(182), 10'000'000u);
  EXPECT_EQ(TicksToMicroseconds(2), 109'890u);
}

TEST(Random, FromTheStartState) {
  RandomGenerator g;
  EXPECT_EQ(g.state(), 5u);
  g.Reseed(0);
  EXPECT_EQ(g.state(), 5u);
  // The first three states from the start, worked out by hand.
  const struct {
    std::uint32_t state;
    double value;  // state / 2^24, exact in single precision
  } draws[] = {{2814644, 0.16776585578918457}, {2987687, 0.1780800223350525},
               {9123534, 0.5438050031661987}};
  for (const auto& d : draws) {
    const float r = g.Next();
    EXPECT_EQ(g.state(), d.state);
    EXPECT_EQ(static_cast<double>(r), d.value);
  }
}

TEST(Random, ReseedReplacesBits8To23AndKeepsTheLowByte) {
  RandomGenerator g;
  for (int i = 0; i < 3; ++i) {
    g.Next();
  }
  const std::uint32_t low = g.state() & 0xFF;
  g.Reseed(0x1234);
  EXPECT_EQ(g.state(), 0x123400u | low);
  g.Reseed(0x12345);  // only 16 bits count
  EXPECT_EQ(g.state(), 0x234500u | low);
}

TEST(Random, WholeDrawRoundsInSinglePrecision) {
  // s / 2^24 x 1000 in single precision can round up to the next whole number
  // where double precision would not: the floor must follow single precision.
  int differ = 0;
  for (std::uint32_t s = 0; s < (1u << 24); s += 97) {
    const float r = static_cast<float>(s) / 16777216.0f;
    const int single = WholeDraw(r);
    const int exact = static_cast<int>(static_cast<double>(s) * 1000.0 / 16777216.0);
    ASSERT_GE(single, exact);
    ASSERT_LE(single, exact + 1);
    ASSERT_LT(single, 1000);
    differ += single != exact;
  }
  EXPECT_GT(differ, 0);
}

TEST(CheckPoints, NumberedFromOneAndCostedOnTheClock) {
  TestMachine m;
  Pc& pc = *m.pc;
  EXPECT_EQ(pc.checkPoints(), 0u);
  pc.CheckPoint();
  pc.CheckPoint();
  EXPECT_EQ(pc.checkPoints(), 2u);
  EXPECT_EQ(pc.clockUs(), 2u * kDefaultCosts.checkPoint);
}

TEST(CheckPoints, RunLimitStopsAfterTheGivenCheckPoint) {
  TestMachine m({}, 5);
  int completed = 0;
  EXPECT_THROW(
      for (;;) {
        m.pc->CheckPoint();
        ++completed;
      },
      RunLimitReached);
  EXPECT_EQ(completed, 4);
  EXPECT_EQ(m.pc->checkPoints(), 5u);
}

TEST(CheckPoints, ReplayPressArrivesBeforeThatCheckPointDispatches) {
  TestMachine m({{3, PcKey::Character('a')}, {3, PcKey::Function(10)}});
  Pc& pc = *m.pc;
  struct Counter {
    int runs = 0;
    static void Run(void* self) { ++static_cast<Counter*>(self)->runs; }
  } counter;
  pc.SetKeyTrap(10, {"DropCharge", &Counter::Run, &counter});
  pc.KeyTrapOn(10);
  pc.CheckPoint();
  pc.CheckPoint();
  EXPECT_EQ(pc.ReadKey(), "");
  pc.CheckPoint();
  EXPECT_EQ(counter.runs, 1);
  EXPECT_EQ(pc.ReadKey(), "a");
}

// A busy count of n must be exactly n single check points: the same presses
// at the same check points, the same handlers, the host called at the same
// moments, the same limit. The host here asks to be called every 7.3 ms of
// virtual time and presses F10 at every third call; the script presses keys
// inside and between the counts; F10's handler runs a check point of its own.
TEST(CheckPoints, ABusyCountIsExactlyThatManySingleCheckPoints) {
  struct LoggingHost final : Host {
    std::vector<std::uint64_t> syncs;
    SyncResult Sync(std::uint64_t nowUs, const Page&, PressSink& presses) override {
      syncs.push_back(nowUs);
      if (syncs.size() % 3 == 0) presses.Press(PcKey::Function(10));
      return {nowUs + 7'300, false};
    }
    void StartTone(std::uint64_t, int, std::uint64_t) override {}
    void SilenceTone(std::uint64_t) override {}
  };
  struct Run {
    LoggingHost host;
    tests::TraceCapture trace;
    std::unique_ptr<Pc> pc;
    Run(std::uint32_t checkPointCost, std::uint64_t until) {
      PcOptions options;
      options.host = &host;
      options.trace = trace.file();
      options.until = until;
      options.costs.checkPoint = checkPointCost;
      options.replay = {{1, PcKey::Up()},        {250, PcKey::Function(10)},
                        {499, PcKey::Character('a')}, {500, PcKey::Function(10)},
                        {501, PcKey::Function(10)},   {1234, PcKey::Function(10)}};
      pc = std::make_unique<Pc>(std::move(options));
      pc->SetKeyTrap(10, {"DropCharge", &Handler, pc.get()});
      pc->KeyTrapOn(10);
    }
    static void Handler(void* self) {
      auto& pc = *static_cast<Pc*>(self);
      pc.NextRandom();
      pc.CheckPoint();
    }
  };
  const std::uint32_t kCosts[] = {kDefaultCosts.checkPoint, 7, 0};
  const std::uint64_t kLimits[] = {UINT64_MAX, 1, 500, 777};
  const int kCounts[] = {500, 0, 1, 499, 120, 500, 3};
  for (const std::uint32_t cost : kCosts) {
    for (const std::uint64_t until : kLimits) {
      Run singles(cost, until);
      Run counts(cost, until);
      for (const int n : kCounts) {
        try {
          for (int i = 0; i < n; ++i) singles.pc->CheckPoint();
        } catch (const RunLimitReached&) {
        }
        try {
          counts.pc->CheckPoints(n);
        } catch (const RunLimitReached&) {
        }
        counts.pc->PlotPixel(1, 1, 1);  // some other clock cost between the counts
        singles.pc->PlotPixel(1, 1, 1);
      }
      const std::string where = "cost " + std::to_string(cost) + ", until " + std::to_string(until);
      EXPECT_EQ(counts.trace.Lines(), singles.trace.Lines()) << where;
      EXPECT_EQ(counts.host.syncs, singles.host.syncs) << where;
      EXPECT_EQ(counts.pc->checkPoints(), singles.pc->checkPoints()) << where;
      EXPECT_EQ(counts.pc->clockUs(), singles.pc->clockUs()) << where;
    }
  }
}

// A formatted field never wraps: what would pass column 80 is cut, and the
// row below stays blank; the cursor ends after column 80 as after any write there.
TEST(PrintUsing, IsCutAtColumn80) {
  const struct {
    int column;
    int value;
    const char* tail;  // what columns 75..80 read
  } cases[] = {
      {75, 1234, " 1,234"}, {77, 1234, "   1,2"}, {80, 999999, "     %"}, {78, 100000, "   %10"},
  };
  for (const auto& c : cases) {
    TestMachine m;
    m.pc->Locate(10, c.column);
    m.pc->PrintUsing("#####,", c.value, false);
    EXPECT_EQ(tests::RowText(m.pc->page(), 10).substr(74), c.tail) << c.column;
    EXPECT_EQ(tests::RowText(m.pc->page(), 11), std::string(80, ' ')) << c.column;
    EXPECT_EQ(m.pc->screen().cursor(), (TextCursor{10, 81})) << c.column;
  }
}

// Broken preconditions of the drawing calls are programming errors, the
// same for every call that takes a format or a colour.
TEST(Preconditions, WideFormatsAndColoursOtherThan0And1AreRefused) {
  TestMachine m;
  Pc& pc = *m.pc;
  EXPECT_THROW(pc.PrintUsing("####################,", 1, false), std::logic_error);
  for (const int colour : {-1, 2, 7}) {
    EXPECT_THROW(pc.PlotPixel(10, 10, colour), std::logic_error) << colour;
    EXPECT_THROW(pc.DrawCircle(100, 100, 10, colour), std::logic_error) << colour;
    EXPECT_THROW(pc.RunTurtle("c" + std::to_string(colour)), std::logic_error) << colour;
  }
  EXPECT_EQ(pc.page().CountForeground(), 0);
}

TEST(Trace, OneLinePerOperationWithArgumentsInTheirForms) {
  TestMachine m({{2, PcKey::Up()}});
  Pc& pc = *m.pc;
  ImageBuffer image("imgSub", 1604);
  pc.CaptureImage(250, 95, 285, 102, image);
  pc.CheckPoint();
  pc.PutImageXor(image.width() > 0 ? 167 : 0, 166, image);
  pc.PrintText("Subs:", false);
  pc.PrintUsing("#####,", 0, true);
  pc.PrintNumber(12, false);
  pc.CheckPoint();
  pc.AssignSoftKey(7, "210-999\r");
  EXPECT_EQ(pc.ReadKey(), std::string("\0H", 2));
  pc.Reseed(0);
  pc.NextRandom();
  pc.PlayTone(1000, 2);
  pc.DrawCircle(400, 20, 10, 1);
  pc.RunTurtle("b m60,100");
  const std::vector<std::string> expected = {
      "0 CaptureImage 250 95 285 102 imgSub",
      "1 PutImageXor imgSub 167 166",
      "1 PrintText \"Subs:\"",
      "1 PrintUsing \"#####,\" 0 nl",
      "1 PrintNumber 12",
      "2 Press Up",
      "2 AssignSoftKey 7 \"210-999\\r\"",
      "2 ReadKey \"\\u0000H\"",
      "2 Reseed 0",
      "2 NextRandom 2814644",
      "2 PlayTone 1000 2",
      "2 DrawCircle 400 20 10 1",
      "2 RunTurtle \"b m60,100\"",
  };
  EXPECT_EQ(m.trace.Lines(), expected);
}

}  // namespace
}  // namespace kelvomar::platform
