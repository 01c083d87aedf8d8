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

struct GameState {
  // Format of the two status-line counters, set once at start-up.
  std::string numberFormat;
  // Rows of the text pattern that the sprite builder plots.
  std::array<std::string, 8> patternRows{};

  // Submarines 1..4: left x, top y (depth), pixels per frame, placed-this-frame flag.
  std::array<int, 5> subX{};
  std::array<int, 5> subY{};
  std::array<int, 5> subStep{};
  std::array<int, 5> subNew{};

  // Depth-charge slots 1..8; a slot is free when its chargeX is 0.
  std::array<int, 9> chargeX{};
  std::array<int, 9> chargeStage{};
  std::array<int, 9> chargeY{};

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
