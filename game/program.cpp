// The program's spine: start-up, then the stages in their fixed order. Each
// stage runs once and none leads back; the only way out is the panic key
// (or the platform's break key), which unwinds from wherever it is pressed.

#include "game/game.h"

namespace kelvomar::game {

// F7's soft-key text: "210-999" and a carriage return.
constexpr char kSoftKey7[] = "210-999\r";

void Game::StartUp() {
  numberFormat = "#####,";
  CheckPoint();
  pc_.AssignSoftKey(7, kSoftKey7);
  CheckPoint();
  pc_.SetKeyTrap(kTrapPanic, Handler<&Game::PanicKey>("PanicKey"));
  CheckPoint();
  pc_.KeyTrapOn(kTrapPanic);  // from the next check point on, F5 ends the program anywhere
  CheckPoint();
  pc_.SetGraphicsMode();
  CheckPoint();
  pc_.ClearPage();
  CheckPoint();
}

void Game::Run() {
  StartUp();
  if (TitleScreen()) {
    InstructionPages();
  }
  BuildSprites();
  SetUpPlayfield();
  MainLoop();
}

}  // namespace kelvomar::game
