#pragma once
// The keyboard of the old PC as the game relies on it: a type-ahead buffer
// read by polling, soft-key texts for the function keys, and 14 key traps
// that take their keys away from the buffer and run handlers at check points.
// No clock and no trace here; the Pc adds those.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/keys.h"

namespace kelvomar::platform {

// A handler routine attached to a trap. name is shown in the trace.
struct TrapHandler {
  const char* name = nullptr;
  void (*run)(void* context) = nullptr;
  void* context = nullptr;
  explicit operator bool() const { return run != nullptr; }
};

enum class TrapState : std::uint8_t { kOff, kOn, kStopped };

class Keyboard {
 public:
  static constexpr int kTraps = 14;
  static constexpr int kSoftKeyLimit = 15;
  // The old BIOS kept 15 keys typed ahead; further keys were dropped until
  // something read them. Nothing reads the keyboard during play, so the
  // bound is what keeps a held key from piling up for ever.
  // Host difference: the old BIOS beeped at each key it dropped; here it is
  // dropped in silence, since the speaker belongs to the game.
  static constexpr int kTypeAhead = 15;

  // A key press arrives. Trapped keys are taken by their trap, Ctrl+Break
  // sets the break flag, everything else goes to the type-ahead buffer.
  // Returns true when the press was Ctrl+Break (the caller silences the speaker).
  bool Press(PcKey key);

  // Non-blocking poll: "" when nothing waits; the break flag comes first as
  // the text of code 3; then a soft-key text being delivered, one character
  // per call; then the oldest buffered key.
  std::string ReadKey();

  void AssignSoftKey(int n, std::string_view text);  // n = 1..10, cut to 15
  const std::string& SoftKey(int n) const { return softKeys_[static_cast<std::size_t>(n - 1)]; }

  void SetTrap(int n, TrapHandler handler);
  void TrapOn(int n);
  void TrapStop(int n);
  void TrapOff(int n);
  TrapState State(int n) const { return traps_[Slot(n)].state; }
  bool Pending(int n) const { return traps_[Slot(n)].pending; }
  const TrapHandler& Handler(int n) const { return traps_[Slot(n)].handler; }

  bool HasDispatch() const { return queueLength_ != 0; }
  // Removes the first trap of the dispatch queue, clears its pending flag and
  // sets it STOPPED. Returns its number (0 when the queue is empty).
  int BeginDispatch();
  // The handler of trap n has returned: back to ON, queued again if pending.
  void EndDispatch(int n);

  // Takes the break flag (for a tone request); true when it was set.
  bool TakeBreak();

 private:
  struct Trap {
    TrapHandler handler;
    TrapState state = TrapState::kOff;
    bool pending = false;
    bool queued = false;
  };
  static std::size_t Slot(int n);
  void Enqueue(int n);
  void Dequeue(int n);

  std::array<Trap, kTraps> traps_{};
  std::array<std::uint8_t, kTraps> queue_{};  // trap numbers in arrival order
  int queueLength_ = 0;

  std::array<PcKey, kTypeAhead> typeAhead_{};
  int typeAheadFirst_ = 0;
  int typeAheadCount_ = 0;

  std::array<std::string, 10> softKeys_{};
  int softKeyDelivering_ = 0;  // function key whose text is being delivered, 0 none
  int softKeyNext_ = 0;        // index of its next character

  bool breakFlag_ = false;
};

}  // namespace kelvomar::platform
