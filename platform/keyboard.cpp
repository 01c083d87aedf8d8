/*
 * Holds the emulated keyboard's state. A press goes to the break flag, to a trap, or to the
 * circular type-ahead buffer. ReadKey drains these in that order and expands function keys that
 * have a soft-key text into that text, one character per call. A press on a trap that is on and
 * has a handler joins the dispatch queue at most once. BeginDispatch stops the trap while its
 * handler runs, so presses meanwhile stay pending until EndDispatch turns it on and queues them.
 */
#include "platform/keyboard.h"

#include <stdexcept>

namespace kelvomar::platform {

std::size_t Keyboard::Slot(int n) {
  // Every trap access goes through here, mapping 1..14 to slots 0..13 and throwing otherwise.
  if (n < 1 || n > kTraps) {
    throw std::logic_error("key trap number out of range 1..14");
  }
  return static_cast<std::size_t>(n - 1);
}

bool Keyboard::Press(PcKey key) {
  if (key.kind == KeyKind::kBreak) {
    softKeyDelivering_ = 0;  // a soft-key text still being delivered is dropped
    breakFlag_ = true;
    return true;
  }
  // Character keys give trap 0, and a trap that is off lets its key fall through to the buffer; a
  // stopped trap keeps the press pending without queuing it.
  if (const int n = TrapForKey(key); n != 0 && traps_[Slot(n)].state != TrapState::kOff) {
    Trap& trap = traps_[Slot(n)];
    if (trap.pending) {
      return false;  // one press remembered per trap; further presses are lost
    }
    trap.pending = true;
    if (trap.state == TrapState::kOn && trap.handler) {
      Enqueue(n);
    }
    return false;
  }
  if (typeAheadCount_ < kTypeAhead) {
    // The slot after the newest key, wrapping: first 10 with 7 keys held writes slot 2.
    typeAhead_[static_cast<std::size_t>((typeAheadFirst_ + typeAheadCount_) % kTypeAhead)] = key;
    ++typeAheadCount_;
  }
  return false;
}

std::string Keyboard::ReadKey() {
  if (breakFlag_) {
    breakFlag_ = false;
    return std::string(1, '\x03');
  }
  if (softKeyDelivering_ != 0) {
    const std::string& text = SoftKey(softKeyDelivering_);
    // The text is never empty here: delivery starts only for a non-empty text, and reassigning
    // that key ends it.
    const char c = text[static_cast<std::size_t>(softKeyNext_++)];
    if (softKeyNext_ >= static_cast<int>(text.size())) {
      softKeyDelivering_ = 0;
    }
    return std::string(1, c);
  }
  if (typeAheadCount_ == 0) {
    return {};
  }
  const PcKey key = typeAhead_[static_cast<std::size_t>(typeAheadFirst_)];
  typeAheadFirst_ = (typeAheadFirst_ + 1) % kTypeAhead;
  --typeAheadCount_;
  if (key.kind == KeyKind::kExtended) {
    if (const int f = FunctionKeyNumber(key); f != 0 && !SoftKey(f).empty()) {
      softKeyDelivering_ = f;
      softKeyNext_ = 0;
      // The recursion returns the soft text's first character in place of the key.
      return ReadKey();
    }
    // Other extended keys come back as two characters, 0 then the scan code; Up gives 0 and 72.
    std::string code(2, '\0');
    code[1] = static_cast<char>(key.code);
    return code;
  }
  return std::string(1, static_cast<char>(key.code));
}

void Keyboard::AssignSoftKey(int n, std::string_view text) {
  if (n < 1 || n > 10) {
    throw std::logic_error("soft key number out of range 1..10");
  }
  if (softKeyDelivering_ == n) {
    softKeyDelivering_ = 0;
  }
  softKeys_[static_cast<std::size_t>(n - 1)] = text.substr(0, kSoftKeyLimit);
}

// Only the handler changes; state and pending flag stay as they were.
void Keyboard::SetTrap(int n, TrapHandler handler) { traps_[Slot(n)].handler = handler; }

void Keyboard::TrapOn(int n) {
  Trap& trap = traps_[Slot(n)];
  trap.state = TrapState::kOn;
  if (trap.pending && trap.handler) {
    Enqueue(n);
  }
}

void Keyboard::TrapStop(int n) {
  traps_[Slot(n)].state = TrapState::kStopped;
  Dequeue(n);  // keeps its pending flag, so it queues again when turned on
}

void Keyboard::TrapOff(int n) {
  Trap& trap = traps_[Slot(n)];
  trap.state = TrapState::kOff;
  trap.pending = false;
  Dequeue(n);
}

int Keyboard::BeginDispatch() {
  if (queueLength_ == 0) {
    return 0;
  }
  const int n = queue_[0];
  Dequeue(n);
  Trap& trap = traps_[Slot(n)];
  trap.pending = false;
  // Stopped, so a press during the handler is remembered but not queued until EndDispatch.
  trap.state = TrapState::kStopped;
  return n;
}

// TrapOn sets the state to on whatever the handler did to it meanwhile.
void Keyboard::EndDispatch(int n) { TrapOn(n); }

bool Keyboard::TakeBreak() {
  const bool was = breakFlag_;
  breakFlag_ = false;
  return was;
}

void Keyboard::Enqueue(int n) {
  Trap& trap = traps_[Slot(n)];
  // The queued flag keeps each trap in the queue at most once, so the 14 slots never overflow.
  if (!trap.queued) {
    queue_[static_cast<std::size_t>(queueLength_++)] = static_cast<std::uint8_t>(n);
    trap.queued = true;
  }
}

void Keyboard::Dequeue(int n) {
  Trap& trap = traps_[Slot(n)];
  if (!trap.queued) {
    return;
  }
  trap.queued = false;
  int to = 0;
  // Compacts the queue, keeping the other traps in arrival order.
  for (int from = 0; from < queueLength_; ++from) {
    if (queue_[static_cast<std::size_t>(from)] != n) {
      queue_[static_cast<std::size_t>(to++)] = queue_[static_cast<std::size_t>(from)];
    }
  }
  queueLength_ = to;
}

}  // namespace kelvomar::platform
