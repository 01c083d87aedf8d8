/*
 * Tracks where a watched game stands and turns watch commands into requests to run the game again
 * from its start up to a chosen check point. Apply, WantPicture and the seeks all end in
 * RunAgainAt, which sets handOverAt_ and runDue_; the run loop reads handOverAt, starts the run
 * with NewRun, and the host's first call of that run goes through Arrive, which clears the due run
 * and marks the hand-over check point as the one shown exactly. While a run is due, Position
 * reports its target, so a second command builds on the first rather than on the play time.
 * shownCheckPoint_ is nonzero only while the page is exact; PlayMovedOn clears it.
 */
#include "host/paced/watching.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <iterator>

namespace kelvomar::host {

// upper_bound finds the first moment later than atUs, and the one before it is the last noted at
// or before atUs. With moments {0: 1, 100000: 3, 200000: 5}, atUs 150000 stops at 200000 and
// yields 3.
std::uint64_t GameTimeline::CheckPointAt(std::uint64_t atUs) const {
  if (atUs >= lengthUs) {
    return endCheckPoint;
  }
  // The last moment noted at or before atUs.
  const auto after = std::upper_bound(
      moments.begin(), moments.end(), atUs,
      [](std::uint64_t us, const Moment& moment) { return us < moment.clockUs; });
  // When atUs comes before every moment, or none were noted, the first check point is used.
  const std::uint64_t checkPoint = after == moments.begin() ? 1 : std::prev(after)->checkPoint;
  return std::clamp<std::uint64_t>(checkPoint, 1, endCheckPoint);
}

void FormatPlayTime(std::uint64_t us, char (&text)[kPlayTimeMax]) {
  // Seconds are truncated: 125,700,000 us is 125 s, shown as "2:05".
  const std::uint64_t seconds = us / 1'000'000;
  std::snprintf(text, sizeof text, "%" PRIu64 ":%02u", seconds / 60,
                static_cast<unsigned>(seconds % 60));
}

// Until Arrive, the page is not exact and the game is not taken to be at its end.
void Watching::NewRun(const platform::Pc& pc) {
  pc_ = &pc;
  arriving_ = true;
  atEnd_ = false;
  shownCheckPoint_ = 0;
}

bool Watching::Arrive() {
  if (!arriving_) {
    return false;
  }
  arriving_ = false;
  runDue_ = false;
  // The run has just stopped at handOverAt_, so its page is exactly that check point's.
  shownCheckPoint_ = handOverAt_;
  // Moved to the end of a game cut off there (End, or a seek past it): it
  // waits at its end as one played to it does, paused or not.
  atEnd_ = handOverAt_ >= timeline_.endCheckPoint;
  return true;
}

void Watching::ArriveAtEnd() {
  arriving_ = false;
  runDue_ = false;
  atEnd_ = true;
  // Paused, so the end waits rather than playing on.
  paused_ = true;
  shownCheckPoint_ = timeline_.endCheckPoint;
}

std::uint64_t Watching::CurrentCheckPoint() const {
  if (shownCheckPoint_ != 0) {
    return shownCheckPoint_;
  }
  // With play moved on, the live run's own count, kept inside 1..endCheckPoint; 1 when no run has
  // started.
  return pc_ != nullptr ? std::clamp<std::uint64_t>(pc_->checkPoints(), 1, timeline_.endCheckPoint)
                        : 1;
}

std::uint64_t Watching::Position(std::uint64_t nowUs) const {
  // A pending run's target stands for where play is; at the end, the game's length; otherwise the
  // virtual now, capped at that length.
  if (runDue_) {
    return targetUs_;
  }
  return atEnd_ ? timeline_.lengthUs : std::min(nowUs, timeline_.lengthUs);
}

bool Watching::RunAgainAt(std::uint64_t checkPoint) {
  handOverAt_ = std::clamp<std::uint64_t>(checkPoint, 1, timeline_.endCheckPoint);
  runDue_ = true;
  // Always true, so callers return it as "the game must run again".
  return true;
}

bool Watching::SeekTo(std::uint64_t atUs) {
  targetUs_ = std::min(atUs, timeline_.lengthUs);
  return RunAgainAt(timeline_.CheckPointAt(targetUs_));
}

bool Watching::Apply(const WatchCommand& command, std::uint64_t nowUs) {
  using Kind = WatchCommand::Kind;
  // Taken before any change, so a relative seek counts from where play (or a pending target)
  // stood.
  const std::uint64_t position = Position(nowUs);
  switch (command.kind) {
    case Kind::kNone: return runDue_;
    case Kind::kPauseOrPlay:
      if (atEnd_) {
        // Played to the end: play goes on from the start.
        paused_ = false;
        return SeekTo(0);
      }
      paused_ = !paused_;
      // Pausing after play moved on: a run to the current check point makes the paused page exact,
      // and targetUs_ keeps the position shown meanwhile.
      if (paused_ && shownCheckPoint_ == 0 && !runDue_) {
        // Stop on a page that a run limited to its check point ends on.
        targetUs_ = position;
        return RunAgainAt(CurrentCheckPoint());
      }
      return runDue_;
    case Kind::kSeekBy: {
      const auto by = command.value;
      const std::uint64_t back = by < 0 ? static_cast<std::uint64_t>(-by) : 0;
      const std::uint64_t forth = by > 0 ? static_cast<std::uint64_t>(by) : 0;
      // Going back past the start lands on 0: at 3,000,000 us, a value of -5,000,000 seeks to 0.
      return SeekTo(position > back ? position - back + forth : forth);
    }
    case Kind::kSeekTo: return SeekTo(static_cast<std::uint64_t>(std::max<std::int64_t>(command.value, 0)));
    case Kind::kSeekToEnd:
      targetUs_ = timeline_.lengthUs;
      return RunAgainAt(timeline_.endCheckPoint);
    case Kind::kSpeed:
      // Any other value leaves the speed unchanged.
      if (command.value == 1 || command.value == 2 || command.value == 4 || command.value == 8) {
        speed_ = static_cast<int>(command.value);
      }
      return runDue_;
    case Kind::kTakeOver:
      if (atEnd_ && timeline_.ended) {
        return runDue_;  // the game is over: nothing to take
      }
      // A due run's hand-over is where the player sees the game going, so the take-over starts
      // there.
      takeOverAt_ = runDue_ ? handOverAt_ : CurrentCheckPoint();
      paused_ = false;
      return RunAgainAt(takeOverAt_);
  }
  return runDue_;
}

bool Watching::WantPicture(std::uint64_t nowUs) {
  // The shown page is already exact: the picture can be taken at once.
  if (shownCheckPoint_ != 0 && !runDue_) {
    return true;
  }
  pictureDue_ = true;
  if (!runDue_) {
    targetUs_ = Position(nowUs);
    // A run already due will arrive anyway; pictureDue_ alone makes the arrival take the picture.
    RunAgainAt(CurrentCheckPoint());
  }
  return false;
}

bool Watching::TakePictureDue() {
  // Read once: the flag clears so one request gives one picture.
  const bool due = pictureDue_;
  pictureDue_ = false;
  return due;
}

WatchStatus Watching::Status(std::uint64_t nowUs) const {
  WatchStatus status;
  status.watching = true;
  status.positionUs = Position(nowUs);
  status.lengthUs = timeline_.lengthUs;
  status.speed = speed_;
  status.paused = paused_;
  status.atEnd = atEnd_;
  status.checkPoint = paused_ ? shownCheckPoint_ : 0;
  return status;
}

}  // namespace kelvomar::host
