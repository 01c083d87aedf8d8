#include "platform/pc.h"

#include <algorithm>
#include <stdexcept>

namespace kelvomar::platform {

Pc::Pc(PcOptions options)
    : host_(options.handOverAt != 0 ? &unseen_ : options.host),
      handOverHost_(*options.host),
      log_(options.handOverAt != 0 ? nullptr : options.log),
      handOverLog_(options.log),
      handOverAt_(options.handOverAt),
      trace_(options.trace),
      record_(options.record),
      costs_(options.costs),
      until_(options.until),
      replay_(std::move(options.replay)) {
  if (record_ != nullptr) {
    WriteReplayHeader(record_);
  }
  RefreshAttention();
}

// ---- Check points, presses and the host -------------------------------------

void Pc::RefreshAttention() {
  attentionAt_ = until_;
  if (replayNext_ < replay_.size()) {
    attentionAt_ = std::min(attentionAt_, replay_[replayNext_].checkPoint);
  }
  if (handOverAt_ != 0) {
    attentionAt_ = std::min(attentionAt_, handOverAt_);
  }
  if (deferred_.count != 0 || endDeferred_ || keyboard_.HasDispatch()) {
    attentionAt_ = std::min(attentionAt_, checkPoints_ + 1);
  }
}

// How many of the next check points would find nothing to do: no press due,
// no trap to dispatch, not the limit, and the clock short of the host's moment.
std::uint64_t Pc::QuietCheckPointsAhead() const {
  if (attentionAt_ <= checkPoints_ + 1 || clockUs_ >= syncAtUs_) {
    return 0;
  }
  std::uint64_t quiet = attentionAt_ - checkPoints_ - 1;
  if (costs_.checkPoint != 0) {
    // The last check point before the one that brings the clock to the moment.
    quiet = std::min(quiet, (syncAtUs_ - clockUs_ - 1) / costs_.checkPoint);
  }
  return quiet;
}

void Pc::CheckPoints(int n) {
  auto left = static_cast<std::uint64_t>(std::max(n, 0));
  while (left != 0) {
    const std::uint64_t quiet = std::min(QuietCheckPointsAhead(), left);
    checkPoints_ += quiet;
    clockUs_ += quiet * costs_.checkPoint;
    left -= quiet;
    if (left != 0) {
      CheckPoint();
      --left;
    }
  }
}

void Pc::CheckPointSlow() {
  inCheckPoint_ = true;
  DeliverDeferred();
  if (endDeferred_) {
    EndAtHostRequest();
  }
  while (replayNext_ < replay_.size() && replay_[replayNext_].checkPoint <= checkPoints_) {
    const ReplayPress& next = replay_[replayNext_++];
    if (next.quit) {
      EndAtHostRequest();
    }
    Press(next.key);
  }
  if (clockUs_ >= syncAtUs_) {
    SyncHost();
  }
  inCheckPoint_ = false;
  RefreshAttention();
  if (keyboard_.HasDispatch()) {
    Dispatch();
  }
  if (handOverAt_ != 0 && checkPoints_ >= handOverAt_) {
    HandOver();
  }
  if (checkPoints_ >= until_) {
    throw RunLimitReached{};
  }
}

// The unseen stretch is over: the host sees the page as it stands after this
// check point, outside it, so that what it delivers now arrives at the next.
void Pc::HandOver() {
  handOverAt_ = 0;
  host_ = &handOverHost_;
  log_ = handOverLog_;
  SyncHost();
}

void Pc::Dispatch() {
  const int n = keyboard_.BeginDispatch();
  if (trace_.enabled()) {
    Trace("Dispatch").Number(n).End();
  }
  const TrapHandler handler = keyboard_.Handler(n);
  handler.run(handler.context);
  keyboard_.EndDispatch(n);
  AttendToDispatch();
}

void Pc::SyncHost() {
  if (log_ != nullptr) {
    log_->Reached(checkPoints_, clockUs_);
  }
  const SyncResult result = host_->Sync(clockUs_, screen_.page(), deferred_);
  syncAtUs_ = std::max(result.nextSyncUs, clockUs_ + 1);
  endDeferred_ = endDeferred_ || (result.endRequested && !inCheckPoint_);
  if (inCheckPoint_) {
    DeliverDeferred();
    if (result.endRequested) {
      EndAtHostRequest();
    }
  } else {
    RefreshAttention();
  }
}

// Host difference: the old PC had no window to close and no signals; both
// end the program as the panic key's EndProgram does. The end is taken at a
// check point, as a press is (one asked for during a tone's wait waits for
// the next), and recorded there as "Quit", so that the recording replays to
// the same end.
void Pc::EndAtHostRequest() {
  const ReplayPress quit{checkPoints_, {}, true};
  if (record_ != nullptr) {
    WriteReplayLine(record_, quit);
  }
  if (log_ != nullptr) {
    log_->Delivered(quit);
  }
  End(EndReason::kHostRequest);
}

void Pc::DeliverDeferred() {
  for (int i = 0; i < deferred_.count; ++i) {
    Press(deferred_.keys[static_cast<std::size_t>(i)]);
  }
  deferred_.count = 0;
}

void Pc::Press(PcKey key) {
  // A press taken between check points acts at the next one: record it there.
  const std::uint64_t at = inCheckPoint_ ? checkPoints_ : checkPoints_ + 1;
  char buffer[2];
  if (trace_.enabled()) {
    Trace("Press").Word(KeyName(key, buffer)).End();
  }
  if (record_ != nullptr) {
    WriteReplayLine(record_, {at, key});
  }
  if (log_ != nullptr) {
    log_->Delivered({at, key});
  }
  if (keyboard_.Press(key)) {
    host_->SilenceTone(clockUs_);  // Ctrl+Break silences the speaker at once
    toneEndUs_ = std::min(toneEndUs_, clockUs_);
  }
  AttendToDispatch();
}

// ---- Screen -------------------------------------------------------------------

void Pc::SetGraphicsMode() {
  if (trace_.enabled()) Trace("SetGraphicsMode").End();
  screen_.Clear();
  screen_.Locate(1, 1);
  clockUs_ += costs_.clearPage;
}

void Pc::SetTextWidth(int columns) {
  if (trace_.enabled()) Trace("SetTextWidth").Number(columns).End();
  if (columns != Screen::kColumns) {
    throw std::logic_error("SetTextWidth: only the 80-column grid exists on this page");
  }
  clockUs_ += costs_.otherCall;
}

void Pc::ClearPage() {
  if (trace_.enabled()) Trace("ClearPage").End();
  screen_.Clear();
  screen_.Locate(1, 1);
  clockUs_ += costs_.clearPage;
}

void Pc::Locate(int row, int column) {
  if (trace_.enabled()) Trace("Locate").Number(row).Number(column).End();
  screen_.Locate(row, column);
  clockUs_ += costs_.textCall;
}

void Pc::Newline() {
  if (screen_.Newline()) {
    clockUs_ += costs_.scroll;
  }
}

void Pc::PrintText(std::string_view text, bool newline) {
  if (trace_.enabled()) {
    auto& line = Trace("PrintText").Text(text);
    if (newline) line.Word("nl");
    line.End();
  }
  const int written = screen_.Print(text);
  if (newline) Newline();
  clockUs_ += costs_.textCall + static_cast<std::uint64_t>(written) * costs_.textCharacter;
}

void Pc::PrintNumber(int value, bool newline) {
  if (trace_.enabled()) {
    auto& line = Trace("PrintNumber").Number(value);
    if (newline) line.Word("nl");
    line.End();
  }
  char text[16];
  const int length = FormatNumber(value, text);
  screen_.Print({text, static_cast<std::size_t>(length)});
  if (newline) Newline();
  clockUs_ += costs_.textCall + costs_.numberFormat +
              static_cast<std::uint64_t>(length) * costs_.textCharacter;
}

void Pc::PrintUsing(std::string_view format, int value, bool newline) {
  if (trace_.enabled()) {
    auto& line = Trace("PrintUsing").Text(format).Number(value);
    if (newline) line.Word("nl");
    line.End();
  }
  char text[kUsingLimit];
  int length = FormatUsing(format, value, text);
  // A formatted field never wraps: what would pass column 80 is cut, so a
  // number too large for its field cannot spill into the next row.
  const int room = Screen::kColumns + 1 - screen_.cursor().column;
  length = std::clamp(length, 0, std::max(room, 0));
  screen_.Print({text, static_cast<std::size_t>(length)});
  if (newline) Newline();
  clockUs_ += costs_.textCall + costs_.numberFormat +
              static_cast<std::uint64_t>(length) * costs_.textCharacter;
}

void Pc::PlotPixel(int x, int y, int colour) {
  if (trace_.enabled()) Trace("PlotPixel").Number(x).Number(y).Number(colour).End();
  if (!IsPageColour(colour)) {
    throw std::logic_error("PlotPixel: colour must be 0 or 1 on this page");
  }
  screen_.Plot(x, y, colour);
  clockUs_ += costs_.plotPixel;
}

void Pc::DrawLine(int x1, int y1, int x2, int y2) {
  if (trace_.enabled()) Trace("DrawLine").Number(x1).Number(y1).Number(x2).Number(y2).End();
  const int points = screen_.Line(x1, y1, x2, y2, 1);
  clockUs_ += costs_.otherCall + static_cast<std::uint64_t>(points) * costs_.linePoint;
}

void Pc::DrawCircle(int x, int y, int radius, int colour) {
  if (trace_.enabled()) Trace("DrawCircle").Number(x).Number(y).Number(radius).Number(colour).End();
  if (!IsPageColour(colour)) {
    throw std::logic_error("DrawCircle: colour must be 0 or 1 on this page");
  }
  const int points = screen_.Ellipse(x, y, radius, colour);
  clockUs_ += costs_.otherCall + static_cast<std::uint64_t>(points) * costs_.ellipsePoint;
}

void Pc::RunTurtle(std::string_view commands) {
  if (trace_.enabled()) Trace("RunTurtle").Text(commands).End();
  const int points = screen_.Turtle(commands);
  const auto letters = std::count_if(commands.begin(), commands.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  });
  clockUs_ += static_cast<std::uint64_t>(letters) * costs_.turtleCommand +
              static_cast<std::uint64_t>(points) * costs_.linePoint;
}

void Pc::CaptureImage(int x1, int y1, int x2, int y2, ImageBuffer& into) {
  if (trace_.enabled()) {
    Trace("CaptureImage").Number(x1).Number(y1).Number(x2).Number(y2).Word(into.name()).End();
  }
  const int bytes = screen_.Capture(x1, y1, x2, y2, into);
  clockUs_ += costs_.imageCall + static_cast<std::uint64_t>(bytes) * costs_.imageByte;
}

void Pc::PutImageXor(int x, int y, const ImageBuffer& image) {
  if (trace_.enabled()) [[unlikely]] {
    TracePutImageXor(x, y, image);
  }
  const int bytes = screen_.PutXor(x, y, image);
  clockUs_ += costs_.imageCall + static_cast<std::uint64_t>(bytes) * costs_.imageByte;
}

// Kept out of the put itself, which the main loop calls more than any other
// operation and which has nothing else to do with the trace.
void Pc::TracePutImageXor(int x, int y, const ImageBuffer& image) {
  Trace("PutImageXor").Word(image.name()).Number(x).Number(y).End();
}

// ---- Keyboard and traps -------------------------------------------------------

std::string Pc::ReadKey() {
  std::string key = keyboard_.ReadKey();
  if (trace_.enabled()) Trace("ReadKey").Text(key).End();
  clockUs_ += costs_.keyPoll;
  return key;
}

void Pc::AssignSoftKey(int n, std::string_view text) {
  if (trace_.enabled()) Trace("AssignSoftKey").Number(n).Text(text).End();
  keyboard_.AssignSoftKey(n, text);
  screen_.BlankRow(Screen::kRows);  // the soft-key line is not shown
  clockUs_ += costs_.otherCall;
}

void Pc::SetKeyTrap(int n, TrapHandler handler) {
  if (trace_.enabled()) {
    Trace("SetKeyTrap").Number(n).Word(handler.name != nullptr ? handler.name : "-").End();
  }
  keyboard_.SetTrap(n, handler);
  clockUs_ += costs_.otherCall;
}

void Pc::KeyTrapOn(int n) {
  if (trace_.enabled()) Trace("KeyTrapOn").Number(n).End();
  keyboard_.TrapOn(n);
  AttendToDispatch();
  clockUs_ += costs_.otherCall;
}

void Pc::KeyTrapStop(int n) {
  if (trace_.enabled()) Trace("KeyTrapStop").Number(n).End();
  keyboard_.TrapStop(n);
  clockUs_ += costs_.otherCall;
}

void Pc::KeyTrapOff(int n) {
  if (trace_.enabled()) Trace("KeyTrapOff").Number(n).End();
  keyboard_.TrapOff(n);
  clockUs_ += costs_.otherCall;
}

// ---- Speaker ------------------------------------------------------------------

void Pc::WaitForTone() { clockUs_ = std::max(clockUs_, toneEndUs_); }

void Pc::StartTone(int hz, int ticks) {
  if (hz < 37 || hz > 32767 || ticks < 0 || ticks > 65535) {
    throw std::logic_error("PlayTone: frequency or duration out of range");
  }
  clockUs_ += costs_.otherCall;
  WaitForTone();
  // The host catches up with this moment before the tone starts, so that
  // the tone sounds when it is due and a tone that follows another follows
  // it without a gap.
  SyncHost();
  if (keyboard_.TakeBreak()) {
    Newline();
    screen_.Print("*Break*");
    End(EndReason::kBreak);
  }
  const std::uint64_t length = TicksToMicroseconds(ticks);
  toneEndUs_ = clockUs_ + length;
  host_->StartTone(clockUs_, hz, length);
}

void Pc::PlayTone(int hz, int ticks) {
  if (trace_.enabled()) Trace("PlayTone").Number(hz).Number(ticks).End();
  StartTone(hz, ticks);
}

void Pc::Beep() {
  if (trace_.enabled()) Trace("Beep").End();
  StartTone(800, 4);
}

// ---- Random numbers -----------------------------------------------------------

void Pc::Reseed(int n) {
  if (trace_.enabled()) Trace("Reseed").Number(n).End();
  random_.Reseed(n);
  clockUs_ += costs_.otherCall;
}

float Pc::NextRandom() {
  const float r = random_.Next();
  if (trace_.enabled()) Trace("NextRandom").Number(random_.state()).End();
  clockUs_ += costs_.otherCall;
  return r;
}

// ---- Program end --------------------------------------------------------------

void Pc::EndProgram() { End(EndReason::kEndProgram); }

void Pc::End(EndReason reason) {
  endReason_ = reason;
  if (trace_.enabled()) Trace("EndProgram").End();
  host_->SilenceTone(clockUs_);
  toneEndUs_ = std::min(toneEndUs_, clockUs_);
  screen_.Clear();  // restoring the start-up display mode clears it
  throw ProgramEnd{};
}

}  // namespace kelvomar::platform
