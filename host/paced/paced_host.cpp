#include "host/paced/paced_host.h"

#include <algorithm>

namespace kelvomar::host {

namespace {

// Unpaced, the game runs far ahead of real time: look at the window this
// often in real time, and let the platform call only every so much virtual
// time. Each call reads the clock, which in a browser is a call into
// JavaScript; 4 s of virtual time are about 5000 check points, some tens of
// microseconds of real time, so the window still answers at once.
constexpr std::uint64_t kUnpacedPumpUs = 2'000;
constexpr std::uint64_t kUnpacedStepUs = 4'000'000;
// Hidden no longer than this, the window was only on its way somewhere.
constexpr std::uint64_t kBriefHideUs = 250'000;
constexpr int kBriefHideWaitMs = 50;
// While asleep, nothing runs: wake this often only to stay a good citizen.
constexpr int kSuspendWaitMs = 500;

}  // namespace

PacedHost::PacedHost(Backend& backend, PaceSettings settings)
    : events_(backend.events()),
      display_(backend.display()),
      speaker_(backend.speaker()),
      clock_(backend.clock()),
      settings_(settings),
      watching_(settings.watching) {
  // Within the range every length divided or multiplied by the speed stays
  // a count of microseconds that fits its integer.
  settings_.speed = std::clamp(settings_.speed, PaceSettings::kSlowest, PaceSettings::kFastest);
  playersPace_ = settings_;
  if (watching_ != nullptr) {
    // Watching starts at the game's own pace; the speed keys change it.
    settings_.speed = watching_->speed();
    settings_.unpaced = false;
  }
}

platform::SyncResult PacedHost::Sync(std::uint64_t nowUs, const platform::Page& page,
                                     platform::PressSink& presses) {
  // A watched game's position, and where its seeks start from.
  lastSyncUs_ = nowUs;
  keysFresh_ = 0;
  // A key delivered at an earlier call has had its handler run since.
  keyAnswerDue_ = keyAnswerDue_ || keyDelivered_;
  keyDelivered_ = false;
  if (toneSounding_ && nowUs > toneEndUs_) {
    // The virtual clock passed the tone's end and no tone followed it.
    toneSounding_ = false;
    speaker_.Ended();
  }
  const std::uint64_t realUs = clock_.NowUs();
  if (watching_ != nullptr) {
    ArriveWatching(page);
  }
  if (!settings_.unpaced || realUs >= nextPumpUs_) {
    nextPumpUs_ = realUs + kUnpacedPumpUs;
    HostEvent event;
    while (!endRequested_ && !PictureAwaitsRun() && events_.Poll(event)) {
      Handle(event, page, presses);
      if (paused_ || hidden_) {
        Suspend(page);
      }
    }
  }
  if (watching_ != nullptr && !endRequested_ && WaitWatching(page, presses)) {
    runAgain_ = false;
    SilenceSpeaker();
    throw RunAgain{};
  }
  platform::SyncResult result;
  if (endRequested_) {
    result.endRequested = true;
    return result;
  }
  if (watching_ != nullptr) {
    ShowWatchStatus();
  }
  PresentIfDue(page, realUs);
  if (settings_.unpaced) {
    Breathe(realUs);
  } else {
    Pace(nowUs);
  }
  const double step = settings_.unpaced ? kUnpacedStepUs : kStepUs * settings_.speed;
  result.nextSyncUs = nowUs + std::max<std::uint64_t>(1, static_cast<std::uint64_t>(step));
  return result;
}

void PacedHost::Handle(const HostEvent& event, const platform::Page& page,
                       platform::PressSink& presses) {
  if (watching_ != nullptr &&
      (event.kind == HostEvent::Kind::kWatch || event.watch.kind != WatchCommand::Kind::kNone)) {
    HandleWatch(event.watch, event.repeat);
    return;
  }
  if (event.kind != HostEvent::Kind::kKey) {
    HandleWindow(event.kind);
    return;
  }
  switch (event.key.action) {
    case KeyAction::kGame:
      if (watching_ != nullptr) {
        break;  // a watched game takes no key but its own presses
      }
      presses.Press(event.key.key);  // a held key's repeats are presses too
      keyDelivered_ = true;
      if (settings_.stats != nullptr) CountDelivery(event);
      break;
    case KeyAction::kPause:
      paused_ = paused_ || !event.repeat;
      break;
    case KeyAction::kFullscreen:
      if (!event.repeat) {
        display_.ToggleFullscreen();
        redraw_ = true;
      }
      break;
    case KeyAction::kScreenshot:
      if (!event.repeat) SavePicture(page);
      break;
    case KeyAction::kIgnore:
    case KeyAction::kModifier:
      break;
  }
}

void PacedHost::HandleWindow(HostEvent::Kind kind) {
  switch (kind) {
    case HostEvent::Kind::kQuit: endRequested_ = true; break;
    case HostEvent::Kind::kHidden: hidden_ = true; break;
    case HostEvent::Kind::kShown: hidden_ = false; redraw_ = true; break;
    case HostEvent::Kind::kRedraw: redraw_ = true; break;
    case HostEvent::Kind::kKey:
    case HostEvent::Kind::kWatch: break;
  }
}

// F12. A watched game's picture is the page a run limited to its check
// point ends on: when the page shown is not that, the game runs again to
// the check point shown and the picture is taken on arrival.
void PacedHost::SavePicture(const platform::Page& page) {
  if (watching_ == nullptr) {
    display_.SavePicture(page, 0);
  } else if (watching_->WantPicture(lastSyncUs_)) {
    display_.SavePicture(page, watching_->shownCheckPoint());
  } else {
    runAgain_ = true;
  }
}

// A picture asked for waits for the run that brings its page: the keys
// after it wait too, so that it is taken where it was asked for.
bool PacedHost::PictureAwaitsRun() const {
  return runAgain_ && watching_ != nullptr && watching_->pictureDue();
}

// The first call of a watched game's run: the page is the one wanted, shown
// at once whatever the pace.
void PacedHost::ArriveWatching(const platform::Page& page) {
  if (!watching_->Arrive()) {
    if (!watching_->paused()) watching_->PlayMovedOn();
    return;
  }
  anchored_ = false;
  ShowArrival(page);
}

// A watched game's page arrived at (a moment sought, its end): shown at once
// with the controls, and saved when a picture waited for it.
void PacedHost::ShowArrival(const platform::Page& page) {
  redraw_ = true;
  ShowWatchStatus();
  PresentIfDue(page, clock_.NowUs());
  if (watching_->TakePictureDue()) {
    display_.SavePicture(page, watching_->shownCheckPoint());
  }
}

void PacedHost::HandleWatch(const WatchCommand& command, bool repeat) {
  // A held key seeks on; the other commands act once a press.
  if (repeat && command.kind != WatchCommand::Kind::kSeekBy) {
    return;
  }
  runAgain_ = watching_->Apply(command, lastSyncUs_) || runAgain_;
  settings_.speed = watching_->speed();
  anchored_ = false;
  ShowWatchStatus();
}

// The controls change with the watcher's commands and once a second of play.
void PacedHost::ShowWatchStatus() {
  const WatchStatus status = watching_->Status(lastSyncUs_);
  WatchStatus seconds = status;
  seconds.positionUs /= 1'000'000;
  WatchStatus shownSeconds = watchShown_;
  shownSeconds.positionUs /= 1'000'000;
  if (seconds == shownSeconds) {
    return;
  }
  watchShown_ = status;
  display_.ShowWatch(status);
  overlayDue_ = true;
}

// A watched game paused (or at its end): the program sleeps until the
// watcher moves on. True when the game is to be run again; events already
// waiting then are taken too, so that a held key's seeks make one run.
bool PacedHost::WaitWatching(const platform::Page& page, platform::PressSink& presses) {
  if (watching_->paused() && !runAgain_) {
    SilenceSpeaker();
    speaker_.Hold(true);
    while (watching_->paused() && !runAgain_ && !endRequested_) {
      HostEvent event;
      if (!events_.Wait(event, kSuspendWaitMs)) {
        continue;
      }
      Handle(event, page, presses);
      if (paused_ || hidden_) {
        Suspend(page);
      }
      PresentIfDue(page, clock_.NowUs());
    }
    speaker_.Hold(false);
    anchored_ = false;
  }
  HostEvent event;
  while (runAgain_ && !endRequested_ && !PictureAwaitsRun() && events_.Poll(event)) {
    Handle(event, page, presses);
  }
  return runAgain_ && !endRequested_;
}

bool PacedHost::WatchedToEnd(const platform::Page& page) {
  watching_->ArriveAtEnd();
  SilenceSpeaker();
  ShowArrival(page);
  const bool again = WaitWatching(page, discarded_);
  runAgain_ = false;
  return again;
}

void PacedHost::StopWatching() {
  watching_ = nullptr;
  settings_.speed = playersPace_.speed;
  settings_.unpaced = playersPace_.unpaced;
  anchored_ = false;
  watchShown_ = {};
  display_.ShowWatch(watchShown_);
  redraw_ = true;
}

// The PC's own Pause, and a minimised window: the program sleeps. The
// virtual clock stands still, the sound stops and the sound card is let go.
// A pause ends at the next key, which is not passed on; the host's own keys
// still work meanwhile. A minimised window ends its sleep when it is shown.
// Host difference: the old PC had no window to minimise; minimising pauses
// the game as the Pause key does.
void PacedHost::Suspend(const platform::Page& page) {
  if (HiddenBriefly()) {
    return;
  }
  SilenceSpeaker();  // on the virtual clock, the tone goes on after the sleep
  speaker_.Hold(true);
  // A pause begins only outside this sleep: a Pause key within it ends it.
  const bool pausedByKey = paused_;
  if (pausedByKey) display_.ShowPaused(true);
  while ((paused_ || hidden_) && !endRequested_) {
    HostEvent event;
    if (!events_.Wait(event, kSuspendWaitMs)) {
      continue;
    }
    if (event.kind != HostEvent::Kind::kKey) {
      HandleWindow(event.kind);
      PresentIfDue(page, clock_.NowUs());
      continue;
    }
    if (event.repeat || !paused_) {
      continue;
    }
    switch (event.key.action) {
      case KeyAction::kModifier: break;
      case KeyAction::kFullscreen:
        display_.ToggleFullscreen();
        redraw_ = true;
        PresentIfDue(page, clock_.NowUs());
        break;
      case KeyAction::kScreenshot: SavePicture(page); break;
      default: paused_ = false; break;
    }
  }
  if (pausedByKey) display_.ShowPaused(false);
  speaker_.Hold(false);
  anchored_ = false;  // the virtual clock stood still: resume from now
}

// A window hidden only for a moment, as some systems hide it on its way to
// or from full screen, is no sleep: the sound goes on and the sound card is
// not touched. Keys meanwhile go nowhere: a hidden window has none.
bool PacedHost::HiddenBriefly() {
  if (paused_) {
    return false;
  }
  const std::uint64_t until = clock_.NowUs() + kBriefHideUs;
  while (hidden_ && !endRequested_ && clock_.NowUs() < until) {
    HostEvent event;
    if (events_.Wait(event, kBriefHideWaitMs) && event.kind != HostEvent::Kind::kKey) {
      HandleWindow(event.kind);
    }
  }
  return !hidden_ && !paused_;
}

// Only a changed page is drawn, at most once per refresh of the display, and
// nothing at all while the window is minimised.
void PacedHost::PresentIfDue(const platform::Page& page, std::uint64_t realUs) {
  // The time first: comparing the pages costs more, and unpaced this runs
  // thousands of times per refresh. What a key changed is shown at once,
  // without waiting for the refresh's pace.
  const bool due = realUs >= nextPresentUs_ || keyAnswerDue_;
  if (hidden_ || (!redraw_ && !overlayDue_ && (!due || page == shown_))) {
    if (settings_.stats != nullptr && !hidden_ && !redraw_ && realUs >= nextPresentUs_) {
      // Due, and nothing new to show: the screen is up to date.
      upToDateUs_ = realUs;
      if (keysAwaiting_ != keysFresh_) CountKeysShown(realUs);
    }
    return;
  }
  display_.Present(page, redraw_);
  shown_ = page;
  redraw_ = false;
  overlayDue_ = false;
  keyAnswerDue_ = false;
  // A little under one refresh, so that a frame is never missed for the
  // sake of a few hundred microseconds; vsync keeps the real rate.
  const double intervalUs = 1e6 / display_.RefreshHz();
  if (settings_.stats != nullptr) {
    CountPresent(realUs, static_cast<std::uint64_t>(intervalUs));
  }
  nextPresentUs_ = realUs + static_cast<std::uint64_t>(intervalUs * 0.85);
}

void PacedHost::Breathe(std::uint64_t realUs) {
  if (realUs >= nextBreathUs_) {
    clock_.Breathe();
    nextBreathUs_ = clock_.NowUs() + static_cast<std::uint64_t>(1e6 / display_.RefreshHz());
  }
}

void PacedHost::CountDelivery(const HostEvent& event) {
  const std::uint64_t now = clock_.NowUs();
  const std::uint64_t arrived = event.arrivedUs != 0 ? std::min(event.arrivedUs, now) : now;
  settings_.stats->keyToCheckPoint.Add(now - arrived);
  if (keysAwaiting_ < static_cast<int>(keysAwaitingPresent_.size())) {
    keysAwaitingPresent_[static_cast<std::size_t>(keysAwaiting_++)] = arrived;
    ++keysFresh_;
  }
}

// A present is late when it comes more than one refresh after it could have
// come: after it was due, and after the page was last seen unchanged.
void PacedHost::CountPresent(std::uint64_t now, std::uint64_t refreshUs) {
  PaceStats& stats = *settings_.stats;
  now = std::max(now, clock_.NowUs());
  if (stats.presents++ == 0) {
    stats.firstPresentUs = now;
  } else if (now > std::max(nextPresentUs_, upToDateUs_) + refreshUs) {
    ++stats.latePresents;
  }
  CountKeysShown(now);
}

// Keys delivered at this very check point have not acted yet (their
// handlers run after it): they wait for the next present.
void PacedHost::CountKeysShown(std::uint64_t now) {
  now = std::max(now, clock_.NowUs());
  const int shown = keysAwaiting_ - keysFresh_;
  for (int i = 0; i < shown; ++i) {
    const std::uint64_t arrived = keysAwaitingPresent_[static_cast<std::size_t>(i)];
    settings_.stats->keyToPresent.Add(now > arrived ? now - arrived : 0);
  }
  for (int i = 0; i < keysFresh_; ++i) {
    keysAwaitingPresent_[static_cast<std::size_t>(i)] =
        keysAwaitingPresent_[static_cast<std::size_t>(shown + i)];
  }
  keysAwaiting_ = keysFresh_;
}

void PacedHost::Pace(std::uint64_t nowUs) {
  const std::uint64_t realUs = clock_.NowUs();
  if (!anchored_ || nowUs < anchorVirtualUs_) {
    anchored_ = true;
    anchorRealUs_ = realUs;
    anchorVirtualUs_ = nowUs;
    return;
  }
  const double aheadUs = static_cast<double>(nowUs - anchorVirtualUs_) / settings_.speed;
  const std::uint64_t dueUs = anchorRealUs_ + static_cast<std::uint64_t>(aheadUs);
  if (realUs > dueUs + kStallUs) {
    anchorRealUs_ = realUs;  // a stalled machine: resume from now, never race
    anchorVirtualUs_ = nowUs;
  } else if (realUs < dueUs) {
    clock_.SleepUntilUs(dueUs);
  }
}

// The platform calls Sync right before every tone, at the tone's own moment:
// real time has caught up with it.
void PacedHost::StartTone(std::uint64_t nowUs, int hz, std::uint64_t lengthUs) {
  const bool follows = toneSounding_ && nowUs == toneEndUs_;
  toneSounding_ = true;
  toneEndUs_ = nowUs + lengthUs;
  const double realUs = settings_.unpaced ? static_cast<double>(lengthUs)
                                          : static_cast<double>(lengthUs) / settings_.speed;
  speaker_.Start(hz, static_cast<std::uint64_t>(realUs), follows);
  if (settings_.tones != nullptr) settings_.tones->ToneStarted(nowUs, hz, lengthUs);
}

void PacedHost::SilenceTone(std::uint64_t nowUs) {
  SilenceSpeaker();
  if (settings_.tones != nullptr) settings_.tones->ToneSilenced(nowUs);
}

void PacedHost::SilenceSpeaker() {
  toneSounding_ = false;
  speaker_.Silence();
}

void PacedHost::Finish(const platform::Page& page) {
  SilenceSpeaker();
  display_.ShowLast(page);
}

}  // namespace kelvomar::host
