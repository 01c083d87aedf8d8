// The title screen: the outline of a large submarine seen from the side, the
// title and the credit inside its hull, and rings that spread and shrink
// above it with a tone at every turn, until the player answers the question
// about instructions.

#include <string_view>

#include "game/game.h"

namespace kelvomar::game {

// The hull outline as turtle moves in pixels, one string per step, drawn
// from (60, 100) round the boat clockwise: blunt stern, upper hull, conning
// tower, periscope head and post, tower rear stepping down, deck sloping to
// the pointed bow, keel back to the stern, closing at (60, 101).
constexpr std::string_view kOutline[] = {
    "u2 r1 u2 r1 u2 r3 u2 r15 u1 r60 u1 r 76",
    "u2 r1 u10 r1 u15 r2 u8",
    "r2 u1 r15 u1 r6 u23 l1 u1 l4 u6",
    "r4 d1 r4 d1 r2 d4 r1 d23 d1 r4",
    "d1 r13 d1 r8 d1 r5 d1 r4 d6 r1 d8 r1 d8 r1",
    "d8 r1 d2 r8 d1 r15 d1 r30 d1 r50 d1 r50 d1 r60",
    "d1 r22 d1 r6 d1 r3 d2 r3 d2 l3 d2 l3 d2 l7 d2 l8 d2",
    "l13 d1 l12 d2 l15 d2 l18 d2 l22 d2 l17 d2 l17 d2 l20 d3 l15 d3",
    "l27 d1 l18 d2 l25 d2 l50 d1 l30 u1 l40 u1 l30 u2 l30 u3 l20",
    "u3 l13 u3 l8 u3 l6 u2 l1 u2 l1 u2 l1 u3 l1 u4 l1 u1 l1 u2",
    "l1 u1",
};

// The rings: centre right of the conning tower, radii 10, 25, ..., 145 in
// pixels, ten per phase; each turn sounds 1000 Hz for 2 clock ticks.
constexpr int kRingX = 400;
constexpr int kRingY = 20;
constexpr int kFirstRadius = 10;
constexpr int kRadiusStep = 15;
constexpr int kRingsPerPhase = 10;
constexpr int kTurnHz = 1000;
constexpr int kTurnTicks = 2;

bool Game::TitleScreen() {
  outlineStart = "b m60,100";
  CheckPoint();
  pc_.RunTurtle(outlineStart);
  CheckPoint();
  for (const std::string_view part : kOutline) {
    pc_.RunTurtle(part);
    CheckPoint();
  }
  pc_.Locate(13, 28);
  CheckPoint();
  pc_.PrintText("Kelvomar", true);
  CheckPoint();
  pc_.Locate(15, 25);
  CheckPoint();
  pc_.PrintText("by Quorrick", true);
  CheckPoint();
  pc_.Locate(23, 20);
  CheckPoint();
  pc_.PrintText("Do You Want Instructions (Y/N) ?", false);
  CheckPoint();

  ringCount = 0;
  CheckPoint();
  ringColour = 1;
  CheckPoint();
  ringRadius = kFirstRadius;
  CheckPoint();
  for (;;) {
    // One pass: the key polled here is acted on only at its end, after the
    // ring and the tones.
    keyText = pc_.ReadKey();
    CheckPoint();
    if (ringColour == 1) {
      pc_.DrawCircle(kRingX, kRingY, ringRadius, ringColour);
      ringRadius = ringRadius + kRadiusStep;
    }
    CheckPoint();
    if (ringColour == 0) {
      pc_.DrawCircle(kRingX, kRingY, ringRadius, ringColour);
      ringRadius = ringRadius - kRadiusStep;
    }
    CheckPoint();
    if (ringCount == 0) {
      pc_.PlayTone(kTurnHz, kTurnTicks);
    }
    CheckPoint();
    ringCount = ringCount + 1;
    CheckPoint();
    if (ringCount >= kRingsPerPhase) {
      pc_.PlayTone(kTurnHz, kTurnTicks);
      ringCount = 0;
      if (ringColour == 0) {
        ringColour = 1;
        ringRadius = kFirstRadius;
      } else {
        ringColour = 0;
        ringRadius = ringRadius - kRadiusStep;
      }
    }
    CheckPoint();
    const bool noKey = keyText.empty();
    CheckPoint();
    if (noKey) {
      continue;
    }
    // Whole-text comparisons: the two-character texts of the cursor and
    // function keys are never answers.
    const bool yes = keyText == "y" || keyText == "Y";
    CheckPoint();
    if (yes) {
      return true;
    }
    const bool no = keyText == "n" || keyText == "N";
    CheckPoint();
    if (no) {
      return false;
    }
    pc_.Beep();
    CheckPoint();
  }
}

}  // namespace kelvomar::game
