#pragma once
// Every variable, array and image of the game, under the game's own names,
// with their start values. Arrays are indexed from 1 as the game counts:
// submarines 1..4, charge slots 1..8, pattern rows 1..7; element 0 is unused.
// Whole numbers are held as int: every result the game computes from them is
// a whole number well inside the range that single precision holds exactly.

#include <array>
#include <string>

#include "platform/image.h"

namespace kelvomar::game {

using platform::ImageBuffer;

// The game's fixed numbers that more than one routine, or a test, reads.
// Each stands here once.

inline constexpr int kSubs = 4;   // submarines 1..4
inline constexpr int kSlots = 8;  // depth-charge slots 1..8

// The status line, text row 25: each number field begins right after its
// label and is rewritten from there.
inline constexpr int kStatusRow = 25;
inline constexpr int kSubsLabelColumn = 3;    // "Subs:" 3..7
inline constexpr int kSubsColumn = 8;         // the count, 8..13
inline constexpr int kScoreLabelColumn = 20;  // "Score:" 20..25
inline constexpr int kScoreColumn = 26;       // the score, 26..31
inline constexpr int kSpeedLabelColumn = 51;  // "Speed in Knots:" 51..65
inline constexpr int kSpeedColumn = 66;       // the knots, from 66

// The key traps the game arms: the keys' own trap numbers.
inline constexpr int kTrapPanic = 5;   // F5
inline constexpr int kTrapDrop = 10;   // F10
inline constexpr int kTrapUp = 11;     // cursor up
inline constexpr int kTrapDown = 14;   // cursor down

inline constexpr int kKnotsPerStep = 3;  // knots shown for one pixel per frame
inline constexpr int kShipY = 7;         // the destroyer sails on the waves' crest
inline constexpr int kPassStartX = 570;  // where every pass of the destroyer begins
inline constexpr int kPassEndX = 26;     // a move to this x or less ends the pass
inline constexpr int kStartSpeed = 4;    // pixels per frame, 12 knots

// Stages of a depth charge, each a row of the stage table in charges.cpp:
// launched, seven updates in the air, then the two images in turn while it
// sinks, imgChargeA standing at the first of the two and imgChargeB at the
// second.
inline constexpr int kStageLaunched = 0;  // also the stage of a free slot
inline constexpr int kStageSinkingA = 8;
inline constexpr int kStageSinkingB = 9;

struct GameState {
  // Format of the two status-line counters, set once at start-up.
  std::string numberFormat;
  // Rows of the text pattern that the sprite builder plots.
  std::array<std::string, 8> patternRows{};

  // Submarines 1..4: left x, top y (depth), pixels per frame, placed-this-frame flag.
  std::array<int, kSubs + 1> subX{};
  std::array<int, kSubs + 1> subY{};
  std::array<int, kSubs + 1> subStep{};
  std::array<int, kSubs + 1> subNew{};

  // Depth-charge slots 1..8; a slot is free when its chargeX is 0.
  std::array<int, kSlots + 1> chargeX{};
  std::array<int, kSlots + 1> chargeStage{};
  std::array<int, kSlots + 1> chargeY{};

  int score = 0;
  int subsSunk = 0;
  int shipSpeed = 0;       // pixels per frame, 0..8; knots are three times this
  int shipX = 0;           // left x of the destroyer image
  int shipFirstFrame = 0;  // 1 during the first frame of a pass

  // Results of the placement routines.
  int newSubX = 0;
  int newSubY = 0;
  int newSubStep = 0;
  // Handed to every reseed. Nothing ever assigns it, so it is always 0.
  int seedValue = 0;

  // The submarine being sunk, copied before its explosion.
  int hitX = 0;
  int hitY = 0;
  int hitStep = 0;

  ImageBuffer imgChargeA{"imgChargeA", 404};
  ImageBuffer imgChargeB{"imgChargeB", 404};
  ImageBuffer imgShip{"imgShip", 1604};
  ImageBuffer imgSub{"imgSub", 1604};
  ImageBuffer imgBlast1{"imgBlast1", 404};
  ImageBuffer imgBlast2{"imgBlast2", 404};
  ImageBuffer imgBlast3{"imgBlast3", 404};
  ImageBuffer imgBlast4{"imgBlast4", 404};
  ImageBuffer imgBlank{"imgBlank", 404};

  // Working variables of the front end; meaningful only within their stage.
  std::string outlineStart;
  int ringCount = 0;
  int ringColour = 0;
  int ringRadius = 0;
  std::string keyText;
  int marqueeColumn = 0;
  int marqueeDelay = 0;
  int pauseCount = 0;
};

}  // namespace kelvomar::game
