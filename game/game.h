#pragma once
// The game: plain routines over one game state, calling only the emulated PC.
// Each routine group lives in a unit of its own (title, instructions,
// sprites, playfield, main loop, placement, speed, charges, hits); this
// header gathers their names so that they can call one another and so that
// tests can drive any of them.

#include "game/game_state.h"
#include "platform/pc.h"

namespace kelvomar::game {

class Game : public GameState {
 public:
  explicit Game(platform::Pc& pc) : pc_(pc) {}

  // The whole program: start-up, then the stages in their order. Never
  // returns normally; it ends by unwinding with platform::ProgramEnd.
  void Run();
  void StartUp();

  // Stages, in the order the program runs them.
  bool TitleScreen();  // true when instructions are wanted
  void InstructionPages();
  void TitleMarquee();
  void BuildSprites();
  void SetUpPlayfield();
  [[noreturn]] void MainLoop();

  // Submarine placement.
  void PickSubStart();
  void PickSubDepth();
  // Submarine i enters at x with the depth and step just picked, and is drawn.
  void PutSubAt(int i, int x);

  // Key handlers and their helpers.
  void SpeedUp();
  void SlowDown();
  void ShowSpeed();
  void PanicKey();
  void DropCharge();

  // Per-frame work of the main loop.
  void UpdateCharges();
  void CheckHits();
  void SinkSub(int k);
  void BlastPause();

  platform::Pc& pc() { return pc_; }

  // The check point after each step of a routine; the game's routines and
  // their helpers all call this one.
  void CheckPoint() { pc_.CheckPoint(); }

 protected:
  // A step of the old program that has nothing left to do here (a jump, a
  // return, a statement whose work moved): only its check point stays, so
  // that traps run and the clock moves where they always did.
  void EmptyStep() { pc_.CheckPoint(); }

  // A trap handler that runs one of this game's routines.
  template <void (Game::*Routine)()>
  platform::TrapHandler Handler(const char* name) {
    return {name, [](void* self) { (static_cast<Game*>(self)->*Routine)(); }, this};
  }

  platform::Pc& pc_;
};

}  // namespace kelvomar::game
