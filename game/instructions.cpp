// The two instruction pages, shown when the player asks for them at the
// title, and the title marquee that slides the game's name in along the
// bottom row of the second page while it waits for a key.

#include <string_view>

#include "game/game.h"

namespace kelvomar::game {

namespace {

// One line of an instruction page. A line with a column is placed there by
// Locate and then printed with a newline: two steps. A line with column 0 is
// printed with a newline at the cursor, which the previous newline left in
// column 1 of the row given: one step. An empty text is an empty line.
struct PageLine {
  int row;
  int column;
  std::string_view text;
};

// The prompt on the bottom row, printed without newline so that it never
// scrolls the page.
struct Prompt {
  int row;
  int column;
  std::string_view text;
};

template <std::size_t N>
void WritePage(Game& g, const PageLine (&lines)[N], const Prompt& prompt) {
  platform::Pc& pc = g.pc();
  pc.ClearPage();
  g.CheckPoint();
  for (const PageLine& line : lines) {
    if (line.column != 0) {
      pc.Locate(line.row, line.column);
      g.CheckPoint();
    }
    pc.PrintText(line.text, true);
    g.CheckPoint();
  }
  pc.Locate(prompt.row, prompt.column);
  g.CheckPoint();
  pc.PrintText(prompt.text, false);
  g.CheckPoint();
}

}  // namespace

constexpr PageLine kPage1[] = {
    {1, 25, "KELVOMAR - Instructions"},
    {4, 1, "Kelvomar is an IBM-PC version of the classic arcade sub game."},
    {7, 1, "At the top of the screen you'll see a destroyer on patrol. This is your ship,"},
    {8, 0, ""},
    {9, 0, "and your job is to sink the submarines which pass below you."},
    {10, 0, ""},
    {11, 0, ""},
    {12, 0, "Four Submarines will appear on the screen at all times. You have in"},
    {13, 0, ""},
    {14, 0, "your arsenal eight (8) depth charges which you can release on the"},
    {15, 0, ""},
    {16, 0, "unsuspecting submarines by pressing Function Key 10 (F10)."},
    {17, 0, ""},
};
constexpr Prompt kPage1Prompt{25, 25, "Press any key when ready..."};

constexpr PageLine kPage2[] = {
    {1, 25, "KELVOMAR - Instructions"},
    {4, 1, "The speed of your boat can be controlled by using the UP and DOWN cursor keys."},
    {5, 0, ""},
    {6, 0, "Pressing UP will speed up your boat, and pressing DOWN will slow it down."},
    {7, 0, ""},
    {8, 0, ""},
    {9, 0, "A status line will appear at the bottom of the screen which will show"},
    {10, 0, ""},
    {11, 0, "you how many subs you've sunk, what your score is, and your boat's speed."},
    {12, 0, ""},
    {13, 0, "The deeper the sub is when you sink it, the more points you get."},
    {14, 0, ""},
    {15, 0, ""},
    {16, 0, "There is also a Panic Key, Function Key 5 (F5), which will stop the game and"},
    {17, 0, ""},
    {18, 0, ""},
    {19, 0, "clear the screen. This can be useful if your boss wanders in. To restart the"},
    {20, 0, ""},
    {21, 0, "game, press F2."},
};
// Ends in a blank: it covers columns 22..44, and the marquee's title follows
// right after it.
constexpr Prompt kPage2Prompt{25, 22, "Press any key to start "};

void Game::InstructionPages() {
  WritePage(*this, kPage1, kPage1Prompt);
  for (;;) {
    keyText = pc_.ReadKey();
    CheckPoint();
    const bool noKey = keyText.empty();
    CheckPoint();
    if (!noKey) {
      break;  // any key leads on; which one does not matter
    }
  }
  WritePage(*this, kPage2, kPage2Prompt);
  TitleMarquee();
  CheckPoint();
}

// The marquee on row 25 of page 2. Each piece ends in a blank that wipes
// the last letter of the print one column further right, so the piece
// slides one column left per step. Columns are text columns; the busy count
// is in iterations of an empty loop.
constexpr int kMarqueeRow = 25;
constexpr int kSlideStartColumn = 64;
constexpr int kStepDelay = 120;

namespace {

struct Slide {
  std::string_view piece;
  int endColumn;       // the pass that finds marqueeColumn here prints nothing
  bool restartColumn;  // that pass also puts marqueeColumn back to the start
};
// "KEL" stops at columns 45..47, "VOMAR" at 49..53.
constexpr Slide kFirstSlide{"KEL ", 44, true};
constexpr Slide kSecondSlide{"VOMAR ", 48, false};

// Runs one slide, one pass per step. Returns true when a sliding pass polled
// a key: it ends the marquee after that pass's print and busy count. The
// pass that finds the slide done does not examine its key, which is lost.
bool RunSlide(Game& g, const Slide& slide) {
  platform::Pc& pc = g.pc();
  for (;;) {
    g.keyText = pc.ReadKey();
    g.CheckPoint();
    const bool slideDone = g.marqueeColumn == slide.endColumn;
    if (slideDone && slide.restartColumn) {
      g.marqueeColumn = kSlideStartColumn;
    }
    g.CheckPoint();
    if (slideDone) {
      return false;
    }
    pc.Locate(kMarqueeRow, g.marqueeColumn);
    g.CheckPoint();
    pc.PrintText(slide.piece, false);
    g.CheckPoint();
    for (int count = 1; count <= g.marqueeDelay; ++count) {
      g.CheckPoint();
    }
    g.marqueeColumn = g.marqueeColumn - 1;
    g.CheckPoint();
    const bool keyRead = !g.keyText.empty();
    g.CheckPoint();
    if (keyRead) {
      return true;
    }
  }
}

}  // namespace

// The assembled title stands for 150 polls; the last of them wipes it with
// twelve blanks from column 44 (the prompt's own trailing blank) to 55.
constexpr int kPausePolls = 150;
constexpr int kWipeOffset = 4;
constexpr std::string_view kWipe = "            ";

void Game::TitleMarquee() {
  marqueeColumn = kSlideStartColumn;
  CheckPoint();
  marqueeDelay = kStepDelay;
  CheckPoint();
  for (;;) {
    if (RunSlide(*this, kFirstSlide) || RunSlide(*this, kSecondSlide)) {
      return;
    }
    pauseCount = 0;
    CheckPoint();
    for (;;) {
      keyText = pc_.ReadKey();
      CheckPoint();
      pauseCount = pauseCount + 1;
      CheckPoint();
      if (pauseCount == kPausePolls) {
        // The poll of this pass is not examined: its key is lost.
        pc_.Locate(kMarqueeRow, marqueeColumn - kWipeOffset);
        pc_.PrintText(kWipe, false);
        marqueeColumn = kSlideStartColumn;
        CheckPoint();
        break;
      }
      CheckPoint();
      const bool keyRead = !keyText.empty();
      CheckPoint();
      if (keyRead) {
        return;
      }
    }
  }
}

}  // namespace kelvomar::game
