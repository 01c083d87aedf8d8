#pragma once
// The virtual clock's price list. The clock counts microseconds from program
// start; every check point and every screen operation moves it by a cost
// that grows with its work, as on the old machine: ellipses, lines and turtle
// moves were computed point by point and were slow per pixel, image
// transfers moved whole bytes and were fast, text cost a little per
// character. Tone waits move it to the end of the tone. Nothing else does.
//
// Calibrated so that, on the virtual clock, a busy count of 500 lasts about
// 0.4 s, one phase of the title's rings about 0.6 s, a destroyer pass at
// speed 4 about 8 s, and the sprite building about 2 s.

#include <cstdint>

namespace kelvomar::platform {

struct Costs {
  std::uint32_t checkPoint = 800;     // one statement of the old interpreter
  std::uint32_t plotPixel = 600;      // one PlotPixel call
  std::uint32_t linePoint = 60;       // per point of a line or a turtle move
  std::uint32_t turtleCommand = 400;  // per command of a turtle string
  std::uint32_t ellipsePoint = 150;   // per point of an ellipse, drawn or skipped
  std::uint32_t imageCall = 1500;     // per PutImageXor or CaptureImage
  std::uint32_t imageByte = 10;       // per byte moved
  std::uint32_t textCall = 300;       // per Locate or print call
  std::uint32_t textCharacter = 150;  // per character written
  std::uint32_t numberFormat = 1000;  // formatting a number for print
  std::uint32_t clearPage = 5000;     // ClearPage, SetGraphicsMode
  std::uint32_t scroll = 5000;        // one text-row scroll
  std::uint32_t keyPoll = 100;        // ReadKey
  std::uint32_t otherCall = 100;      // traps, soft keys, tones, random numbers
};

inline constexpr Costs kDefaultCosts{};

// The PC's clock ticks 18.2 times a second, 182 times in 10 s: tone lengths
// are given in ticks. Whole numbers keep the conversion exact.
constexpr std::uint64_t kTicksPerTenSeconds = 182;
constexpr std::uint64_t TicksToMicroseconds(int ticks) {
  return static_cast<std::uint64_t>(ticks) * 10'000'000u / kTicksPerTenSeconds;
}

}  // namespace kelvomar::platform
