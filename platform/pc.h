#pragma once
// The emulated PC as the game calls it: screen, keyboard and key traps,
// speaker, random generator, check points and the virtual clock. Every call
// here is one of the game's platform operations: it is traced, it is charged
// to the virtual clock, and it knows nothing of ships or submarines.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/costs.h"
#include "platform/host.h"
#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/play_log.h"
#include "platform/random.h"
#include "platform/replay.h"
#include "platform/screen.h"
#include "platform/trace.h"

namespace kelvomar::platform {

// Thrown by EndProgram (and by a host's request to end): unwinds the whole
// program to its entry, which restores the host's display and exits 0.
struct ProgramEnd {};

// Thrown by the check point that reaches the run limit (--until).
struct RunLimitReached {};

// Why the program ended, once ProgramEnd is thrown.
enum class EndReason : std::uint8_t {
  kRunning,      // it has not ended (a run limit is no end of the program)
  kEndProgram,   // the game called EndProgram
  kBreak,        // the break key, taken at a tone request
  kHostRequest,  // the host asked: the window closed, a signal ("Quit")
};

struct PcOptions {
  Host* host = nullptr;                // required
  std::FILE* trace = nullptr;          // trace lines, or none
  std::FILE* record = nullptr;         // a recording: the version line, then every delivered press
  PlayLog* log = nullptr;              // told of every delivered press and of how far the game ran
  std::uint64_t until = UINT64_MAX;    // stop after this check point
  std::vector<ReplayPress> replay{};   // presses in check point order, delivered at them
  // The run is unseen up to and including this check point: no host (no
  // picture, no pacing, no keys or tones of its own) and no log, as fast as
  // the machine goes. Right after it, where a run limit of the same number
  // stops (its presses and handlers done; a handler's own check points count
  // with it), the host is called for the first time, and from then on it
  // and the log see the run as usual. 0: the host and the log from the start.
  std::uint64_t handOverAt = 0;
  Costs costs = kDefaultCosts;
};

class Pc final : private PressSink {
 public:
  explicit Pc(PcOptions options);
  Pc(const Pc&) = delete;
  Pc& operator=(const Pc&) = delete;

  // ---- Check points -------------------------------------------------------
  // Runs after every step of the game. Delivers the presses due at this check
  // point, lets the host catch up when the clock has reached its moment, and
  // dispatches the oldest pending trap that is ON: its handler runs here, on
  // the caller's thread, with its trap STOPPED. Never blocks.
  void CheckPoint() {
    ++checkPoints_;
    clockUs_ += costs_.checkPoint;
    if (checkPoints_ >= attentionAt_ || clockUs_ >= syncAtUs_) {
      CheckPointSlow();
    }
  }
  // A busy count: n check points in a row with nothing between them, as an
  // empty counting loop of n turns makes. Each does all that CheckPoint
  // does; a run of them with nothing to do is counted and charged at once.
  void CheckPoints(int n);

  // ---- Screen -------------------------------------------------------------
  void SetGraphicsMode();           // selects the 640 x 200 page and clears it
  void SetTextWidth(int columns);   // 80: keeps the grid of this mode
  void ClearPage();                 // all background, current point to (320, 100)
  void Locate(int row, int column);
  void PrintText(std::string_view text, bool newline);
  void PrintNumber(int value, bool newline);  // " 12 "
  void PrintUsing(std::string_view format, int value, bool newline);
  void PlotPixel(int x, int y, int colour);
  void DrawLine(int x1, int y1, int x2, int y2);
  void DrawCircle(int x, int y, int radius, int colour);
  void RunTurtle(std::string_view commands);
  void CaptureImage(int x1, int y1, int x2, int y2, ImageBuffer& into);
  void PutImageXor(int x, int y, const ImageBuffer& image);

  // ---- Keyboard and traps -------------------------------------------------
  std::string ReadKey();  // never waits; "" when no key is waiting
  void AssignSoftKey(int n, std::string_view text);
  void SetKeyTrap(int n, TrapHandler handler);
  void KeyTrapOn(int n);
  void KeyTrapStop(int n);
  void KeyTrapOff(int n);

  // ---- Speaker ------------------------------------------------------------
  // Waits (on the virtual clock) for a tone still sounding, then starts this
  // one and returns while it plays. A pending break ends the program here.
  void PlayTone(int hz, int ticks);
  void Beep();  // 800 Hz for 4 ticks, under the same rule

  // ---- Random numbers -----------------------------------------------------
  void Reseed(int n);
  float NextRandom();

  // ---- Program end --------------------------------------------------------
  // Silences the speaker, restores the start-up display (which clears it)
  // and unwinds to the program's entry.
  [[noreturn]] void EndProgram();

  // ---- For the hosts and the tests ----------------------------------------
  // A key press from outside the replay script, taken now.
  void Press(PcKey key) override;
  const Page& page() const { return screen_.page(); }
  const Screen& screen() const { return screen_; }
  const Keyboard& keyboard() const { return keyboard_; }
  std::uint64_t checkPoints() const { return checkPoints_; }
  std::uint64_t clockUs() const { return clockUs_; }
  bool ToneSounding() const { return clockUs_ < toneEndUs_; }
  std::uint64_t toneEndUs() const { return toneEndUs_; }
  EndReason endReason() const { return endReason_; }

 private:
  void CheckPointSlow();
  void SyncHost();
  void RefreshAttention();
  // A trap may just have been queued for dispatch: attend at the next check point.
  void AttendToDispatch() {
    if (keyboard_.HasDispatch()) {
      attentionAt_ = std::min(attentionAt_, checkPoints_ + 1);
    }
  }
  std::uint64_t QuietCheckPointsAhead() const;
  void Dispatch();
  void WaitForTone();
  TraceWriter& Trace(std::string_view operation) {
    return trace_.Begin(checkPoints_, operation);
  }
  [[gnu::noinline, gnu::cold]] void TracePutImageXor(int x, int y, const ImageBuffer& image);
  void Newline();
  void StartTone(int hz, int ticks);
  void DeliverDeferred();
  void HandOver();
  [[noreturn]] void EndAtHostRequest();
  [[noreturn]] void End(EndReason reason);

  // Presses a host hands over during a tone wait, outside any check point,
  // wait here for the next check point, so that a recorded game replays
  // exactly: a replay delivers every press at a check point.
  // Host difference: the old keyboard took such a press at once. Only the
  // break key shows it: pressed during a tone wait, it ends the program at
  // the next tone request instead of the one that was waiting.
  struct Deferred final : PressSink {
    void Press(PcKey key) override {
      if (count < kCapacity) {
        keys[static_cast<std::size_t>(count++)] = key;
      }
    }
    static constexpr int kCapacity = 64;
    std::array<PcKey, kCapacity> keys{};
    int count = 0;
  };

  Host* host_;  // the silent host until the hand-over
  SilentHost unseen_;
  Host& handOverHost_;
  PlayLog* log_;
  PlayLog* handOverLog_;
  std::uint64_t handOverAt_;
  EndReason endReason_ = EndReason::kRunning;
  TraceWriter trace_;
  std::FILE* record_;
  Costs costs_;
  std::uint64_t until_;
  std::vector<ReplayPress> replay_;
  std::size_t replayNext_ = 0;

  Screen screen_;
  Keyboard keyboard_;
  RandomGenerator random_;

  // Each counter sits beside the mark it is tested against. Side by side,
  // the two counters were added as one 16-byte pair, and reading that pair
  // back after a separate write of the clock (any screen operation's cost)
  // stalled the processor at every check point after it.
  std::uint64_t checkPoints_ = 0;
  std::uint64_t attentionAt_ = 0;  // next check point with a press due, a trap to dispatch, or the limit
  std::uint64_t clockUs_ = 0;
  std::uint64_t syncAtUs_ = 0;     // the host's next moment
  std::uint64_t toneEndUs_ = 0;
  bool inCheckPoint_ = false;
  bool endDeferred_ = false;  // the host asked to end outside a check point
  Deferred deferred_;
};

}  // namespace kelvomar::platform
