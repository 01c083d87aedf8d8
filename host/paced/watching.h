#pragma once
// Watching a kept game, whatever shows it (the window, the page): where the
// watched game is, where it is to go, and the commands that move it.
//
// A watched game is its presses played again. Every move through it (back,
// forth, a pause, a picture taken) runs the game once more from its start,
// unseen, and hands it to the host at the check point wanted: the picture
// there is exactly the page a run limited to that check point ends on, with
// no saved state. The run loop (app/) makes the runs; the paced host takes
// the commands and says when a run is to be made again.

#include <cstdint>
#include <vector>

#include "host/backend.h"
#include "host/keys/watch_keys.h"
#include "platform/pc.h"

namespace kelvomar::host {

// The whole game, from one unseen run made before watching starts: its
// length, its end, and which check point is reached when.
struct GameTimeline {
  struct Moment {
    std::uint64_t clockUs = 0;
    std::uint64_t checkPoint = 0;
  };
  std::vector<Moment> moments;  // in order, at least every kMomentEveryUs of play
  // The check point a run limited to it ends on the game's last page.
  std::uint64_t endCheckPoint = 1;
  std::uint64_t lengthUs = 0;   // the game's virtual time at its end
  bool ended = false;  // the program ended itself (F5, the break key, Quit), not cut off

  static constexpr std::uint64_t kMomentEveryUs = 100'000;

  // The first check point reached at or after atUs of play (the end's
  // past the end), and never before the first.
  std::uint64_t CheckPointAt(std::uint64_t atUs) const;
};

// Play time as the controls show it, "m:ss" (minutes go past 59).
constexpr std::size_t kPlayTimeMax = 24;
void FormatPlayTime(std::uint64_t us, char (&text)[kPlayTimeMax]);

// Thrown from the host's Sync: the watched game is to be run again, unseen
// up to Watching::handOverAt(). The run loop catches it.
struct RunAgain {};

class Watching {
 public:
  explicit Watching(GameTimeline timeline) : timeline_(std::move(timeline)) {}

  // ---- For the run loop ---------------------------------------------------
  // Where the next run hands the game to the host.
  std::uint64_t handOverAt() const { return handOverAt_; }
  // A run starts on pc, which lives until the next run starts.
  void NewRun(const platform::Pc& pc);
  // Taking over: the check point the player takes the game at, 0 for none.
  std::uint64_t takeOverAt() const { return takeOverAt_; }
  const GameTimeline& timeline() const { return timeline_; }

  // ---- For the paced host -------------------------------------------------
  // The first call of the host in this run: the picture is exactly the page
  // at handOverAt(). True once per run.
  bool Arrive();
  // The run stopped at the game's end, on its last page.
  void ArriveAtEnd();
  // A command at the moment of play nowUs; true when the game must run
  // again (handOverAt() says where to).
  bool Apply(const WatchCommand& command, std::uint64_t nowUs);
  // F12: a picture is wanted. True when the picture shown now is exact;
  // otherwise the game runs again to the check point shown and
  // TakePictureDue says so on arrival.
  bool WantPicture(std::uint64_t nowUs);
  bool TakePictureDue();
  bool pictureDue() const { return pictureDue_; }

  bool paused() const { return paused_; }
  int speed() const { return speed_; }
  // The check point whose page is shown exactly, 0 when play has moved on.
  std::uint64_t shownCheckPoint() const { return shownCheckPoint_; }
  void PlayMovedOn() { shownCheckPoint_ = 0; }
  WatchStatus Status(std::uint64_t nowUs) const;

 private:
  bool SeekTo(std::uint64_t atUs);
  bool RunAgainAt(std::uint64_t checkPoint);
  std::uint64_t CurrentCheckPoint() const;
  std::uint64_t Position(std::uint64_t nowUs) const;

  GameTimeline timeline_;
  const platform::Pc* pc_ = nullptr;
  std::uint64_t handOverAt_ = 1;
  std::uint64_t shownCheckPoint_ = 0;
  std::uint64_t takeOverAt_ = 0;
  std::uint64_t targetUs_ = 0;   // where a run about to be made goes
  bool runDue_ = false;          // ... and that one is due
  bool arriving_ = false;
  bool atEnd_ = false;
  bool paused_ = false;
  bool pictureDue_ = false;
  int speed_ = 1;
};

}  // namespace kelvomar::host
