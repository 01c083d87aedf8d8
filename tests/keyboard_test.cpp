// Polling, soft keys, key traps and their dispatch at check points, the
// break key.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_machine.h"

namespace kelvomar::platform {
namespace {

using tests::TestMachine;

// Tests of the keyboard layer of Pc, driven through TestMachine. ReadKey gives a plain character
// as a one-character string and any other key as a zero byte followed by its scan code, which Ext
// builds. It also gives soft-key text one character per call and holds at most fifteen keys of
// type-ahead. A trapped key never reaches ReadKey, and its handler runs only at CheckPoint, one
// dispatch per check point in arrival order. Handlers records which handler ran and can call
// CheckPoint from inside a handler to test nesting.
std::string Ext(std::uint8_t scan) { return std::string(1, '\0') + static_cast<char>(scan); }

// Records which handlers ran, and lets a handler do something inside.
struct Handlers {
  // Trap numbers of the handlers, in the order they started.
  std::vector<int> ran;
  Pc* pc = nullptr;
  // How many check points each handler makes before it returns; if this is nonzero, pc must be set
  // first, because Run dereferences it.
  int checkPointsInside = 0;

  // One function per trap number N, so that a plain function pointer with a void* context can
  // still record which trap fired.
  template <int N>
  static void Run(void* self) {
    auto* h = static_cast<Handlers*>(self);
    h->ran.push_back(N);
    for (int i = 0; i < h->checkPointsInside; ++i) {
      h->pc->CheckPoint();
    }
  }
  template <int N>
  TrapHandler For() {
    // This object is handed back to Run as self.
    return {"Handler", &Run<N>, this};
  }
};

TEST(ReadKey, CharactersAndTwoCharacterCodesInArrivalOrder) {
  TestMachine m;
  Pc& pc = *m.pc;
  EXPECT_EQ(pc.ReadKey(), "");
  pc.Press(PcKey::Character('Y'));
  pc.Press(PcKey::Up());
  pc.Press(PcKey::Character('\r'));
  pc.Press(PcKey::Function(10));
  EXPECT_EQ(pc.ReadKey(), "Y");
  // The Up arrow arrives as a zero byte followed by scan code 72, and F10 below arrives as code
  // 68.
  EXPECT_EQ(pc.ReadKey(), Ext(72));
  EXPECT_EQ(pc.ReadKey(), "\r");
  EXPECT_EQ(pc.ReadKey(), Ext(68));
  EXPECT_EQ(pc.ReadKey(), "");
}

TEST(ReadKey, SoftKeyTextOneCharacterPerCallBeforeLaterKeys) {
  TestMachine m;
  Pc& pc = *m.pc;
  // Soft key 7 carries eight characters, the final carriage return among them.
  pc.AssignSoftKey(7, "210-999\r");
  pc.Press(PcKey::Function(7));
  pc.Press(PcKey::Character('n'));
  std::string got;
  for (int i = 0; i < 8; ++i) {
    const std::string key = pc.ReadKey();
    ASSERT_EQ(key.size(), 1u) << i;
    got += key;
  }
  EXPECT_EQ(got, "210-999\r");
  EXPECT_EQ(pc.ReadKey(), "n");
  // A function key without a text gives its code.
  pc.Press(PcKey::Function(6));
  // F6 has no text assigned, so ReadKey gives its code, 64.
  EXPECT_EQ(pc.ReadKey(), Ext(64));
}

TEST(ReadKey, SoftKeyTextIsCutTo15Characters) {
  TestMachine m;
  // The text is 21 characters long, so only a through o remain.
  m.pc->AssignSoftKey(1, "abcdefghijklmnopqrstu");
  EXPECT_EQ(m.pc->keyboard().SoftKey(1), "abcdefghijklmno");
}

TEST(ReadKey, TypeAheadHoldsFifteenKeysAndDropsTheRest) {
  TestMachine m;
  for (char c = 'a'; c <= 'z'; ++c) {
    m.pc->Press(PcKey::Character(c));
  }
  std::string got;
  // An empty string means the buffer is empty; of the 26 presses, p through z were dropped.
  for (std::string key; !(key = m.pc->ReadKey()).empty();) {
    got += key;
  }
  EXPECT_EQ(got, "abcdefghijklmno");
}

TEST(Traps, TrappedKeysNeverReachReadKey) {
  TestMachine m;
  Pc& pc = *m.pc;
  Handlers h;
  pc.SetKeyTrap(5, h.For<5>());
  pc.KeyTrapOn(5);
  pc.Press(PcKey::Function(5));
  EXPECT_EQ(pc.ReadKey(), "");
  // Press alone runs nothing; the handler waits for the check point.
  pc.CheckPoint();
  EXPECT_EQ(h.ran, std::vector<int>{5});
  // A stopped trap takes its key too; an OFF trap lets it through.
  pc.KeyTrapStop(5);
  pc.Press(PcKey::Function(5));
  EXPECT_EQ(pc.ReadKey(), "");
  pc.KeyTrapOff(5);
  pc.Press(PcKey::Function(5));
  // F5 has code 63.
  EXPECT_EQ(pc.ReadKey(), Ext(63));
  pc.KeyTrapOn(5);
  pc.CheckPoint();
  EXPECT_EQ(h.ran, std::vector<int>{5}) << "OFF forgot the press made while STOPPED";
}

TEST(Traps, ThreePressesWhileStoppedRunTheHandlerOnceWhenTurnedOn) {
  TestMachine m;
  Pc& pc = *m.pc;
  Handlers h;
  pc.SetKeyTrap(10, h.For<10>());
  pc.KeyTrapStop(10);
  for (int i = 0; i < 3; ++i) {
    pc.Press(PcKey::Function(10));
    // Check points made while the trap is stopped run nothing, but the presses are remembered.
    pc.CheckPoint();
  }
  EXPECT_TRUE(h.ran.empty());
  pc.KeyTrapOn(10);
  EXPECT_TRUE(h.ran.empty()) << "runs at the next check point, not in KeyTrapOn";
  pc.CheckPoint();
  // Even over two check points, the three remembered presses give a single run.
  pc.CheckPoint();
  EXPECT_EQ(h.ran, std::vector<int>{10});
}

TEST(Traps, OneDispatchPerCheckPointInArrivalOrder) {
  TestMachine m;
  Pc& pc = *m.pc;
  Handlers h;
  pc.SetKeyTrap(14, h.For<14>());
  pc.SetKeyTrap(11, h.For<11>());
  pc.SetKeyTrap(10, h.For<10>());
  for (const int n : {14, 11, 10}) {
    pc.KeyTrapOn(n);
  }
  pc.Press(PcKey::Down());
  pc.Press(PcKey::Function(10));
  pc.Press(PcKey::Up());
  // The keys arrived as Down (14), F10 (10) and Up (11), and each check point dispatches one of
  // them.
  pc.CheckPoint();
  EXPECT_EQ(h.ran, (std::vector<int>{14}));
  pc.CheckPoint();
  pc.CheckPoint();
  EXPECT_EQ(h.ran, (std::vector<int>{14, 10, 11}));
}

TEST(Traps, StopTakesATrapOutOfTheQueueAndOnPutsItBackAtTheEnd) {
  TestMachine m;
  Pc& pc = *m.pc;
  Handlers h;
  pc.SetKeyTrap(11, h.For<11>());
  pc.SetKeyTrap(14, h.For<14>());
  pc.KeyTrapOn(11);
  pc.KeyTrapOn(14);
  pc.Press(PcKey::Up());
  pc.Press(PcKey::Down());
  // Stopping and turning trap 11 on again moves it behind 14, even though Up was pressed first.
  pc.KeyTrapStop(11);
  pc.KeyTrapOn(11);
  pc.CheckPoint();
  pc.CheckPoint();
  EXPECT_EQ(h.ran, (std::vector<int>{14, 11}));
}

TEST(Traps, HandlerRunsStoppedWhileOtherTrapsRunInsideIt) {
  TestMachine m;
  Pc& pc = *m.pc;
  Handlers h;
  h.pc = &pc;
  h.checkPointsInside = 3;
  pc.SetKeyTrap(10, h.For<10>());
  pc.SetKeyTrap(5, h.For<5>());
  pc.KeyTrapOn(10);
  pc.KeyTrapOn(5);
  pc.Press(PcKey::Function(10));
  // Presses during the handler: its own is remembered, another trap runs inside.
  pc.CheckPoint();
  EXPECT_EQ(h.ran, (std::vector<int>{10}));
  h.checkPointsInside = 0;
  pc.Press(PcKey::Function(10));
  pc.Press(PcKey::Function(5));
  h.checkPointsInside = 2;
  pc.CheckPoint();  // runs 10, inside which 5 runs (its own press waits)
  EXPECT_EQ(h.ran, (std::vector<int>{10, 10, 5}));
  // Once the handler returns, its trap is on again.
  EXPECT_EQ(pc.keyboard().State(10), TrapState::kOn);
}

TEST(Traps, PressDuringOwnHandlerRunsAgainAfterItReturns) {
  TestMachine m;
  Pc& pc = *m.pc;
  struct Again {
    Pc* pc;
    int runs = 0;
    static void Run(void* self) {
      auto* a = static_cast<Again*>(self);
      ++a->runs;
      if (a->runs == 1) {
        // Inside its own handler the trap reads as stopped.
        EXPECT_EQ(a->pc->keyboard().State(10), TrapState::kStopped);
        a->pc->Press(PcKey::Function(10));
        // This check point cannot start the handler again, so the press waits for the test's next
        // check point.
        a->pc->CheckPoint();
        EXPECT_EQ(a->runs, 1) << "a handler never re-enters itself";
      }
    }
  } again{&pc};
  pc.SetKeyTrap(10, {"Again", &Again::Run, &again});
  pc.KeyTrapOn(10);
  pc.Press(PcKey::Function(10));
  pc.CheckPoint();
  pc.CheckPoint();
  EXPECT_EQ(again.runs, 2);
}

TEST(Traps, F5DuringAReadKeyLoopEndsTheProgramAtTheNextCheckPoint) {
  // The replay presses F5 at check point 7, and the handler then clears the page and ends the
  // program.
  TestMachine m({{7, PcKey::Function(5)}});
  Pc& pc = *m.pc;
  struct Panic {
    static void Run(void* self) {
      auto* p = static_cast<Pc*>(self);
      p->ClearPage();
      p->EndProgram();
    }
  };
  pc.SetKeyTrap(5, {"PanicKey", &Panic::Run, &pc});
  pc.KeyTrapOn(5);
  int polls = 0;
  EXPECT_THROW(
      {
        for (;;) {
          EXPECT_EQ(pc.ReadKey(), "");
          ++polls;
          pc.CheckPoint();
        }
      },
      ProgramEnd);
  // The trapped F5 never reaches ReadKey, so all seven polls are empty, and the throw leaves from
  // the seventh CheckPoint.
  EXPECT_EQ(pc.checkPoints(), 7u);
  EXPECT_EQ(polls, 7);
  EXPECT_EQ(m.trace.Lines().back(), "7 EndProgram");
}

TEST(BreakKey, ReadKeyTakesItAsCode3) {
  TestMachine m;
  Pc& pc = *m.pc;
  pc.AssignSoftKey(7, "210-999\r");
  pc.Press(PcKey::Function(7));
  EXPECT_EQ(pc.ReadKey(), "2");
  pc.Press(PcKey::Break());
  // The break also drops the rest of the soft-key text, 10-999 and the carriage return.
  EXPECT_EQ(pc.ReadKey(), "\x03");
  EXPECT_EQ(pc.ReadKey(), "") << "the soft-key text being delivered was dropped";
  // The flag was consumed: tones go on.
  EXPECT_NO_THROW(pc.PlayTone(1000, 2));
  EXPECT_TRUE(pc.ToneSounding());
}

TEST(BreakKey, NextToneWritesBreakAndEndsTheProgram) {
  TestMachine m;
  Pc& pc = *m.pc;
  pc.PlayTone(77, 1);
  pc.Press(PcKey::Break());
  EXPECT_FALSE(pc.ToneSounding()) << "break silences the speaker";
  pc.PrintText("x", false);
  // No check point has been made, so the trace line starts with 0.
  EXPECT_THROW(pc.PlayTone(107, 1), ProgramEnd);
  EXPECT_EQ(m.trace.Lines().back(), "0 EndProgram");
  EXPECT_EQ(pc.page().CountForeground(), 0) << "the display is restored and cleared";
}

}  // namespace
}  // namespace kelvomar::platform
