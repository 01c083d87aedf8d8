#pragma once
// What a host is made of: the parts of the real machine under the emulated
// PC. Events come in, the page goes out, tones sound, real time passes, and
// the window is remembered. One backend provides them all: the SDL2 window
// (host/sdl), the web page (host/web) or none at all (host/headless.h); the
// paced host (host/paced) drives whichever it is given, and tests give it
// scripts. No library of any backend here.

#include <cstdint>

#include "host/keys/key_map.h"
#include "host/keys/watch_keys.h"
#include "platform/page.h"

namespace kelvomar::host {

struct HostEvent {
  enum class Kind : std::uint8_t {
    kKey,      // a key went down (or repeated): key
    kQuit,     // window closed, SIGINT or SIGTERM
    kHidden,   // minimised: draw nothing
    kShown,    // visible again
    kRedraw,   // exposed, resized or the renderer lost its textures
    kWatch,    // a control of a watched game (the page's buttons): watch
  };
  Kind kind = Kind::kKey;
  MappedKey key;
  bool repeat = false;  // the key is held and the system repeats it
  std::uint64_t arrivedUs = 0;  // when the system took the key, on the Clock; 0: now
  // What the key means while a game is watched (a key's, or kWatch's).
  WatchCommand watch{};
};

// What the controls of a watched game show.
struct WatchStatus {
  bool watching = false;         // false: a game played, no controls
  std::uint64_t positionUs = 0;  // the moment of play shown, from the start
  std::uint64_t lengthUs = 0;    // the whole game's play
  int speed = 1;                 // times the game's own pace
  bool paused = false;
  bool atEnd = false;            // played to its end, the game waits there
  // While paused, the check point whose page is shown, as --until names
  // it; 0 while the game moves.
  std::uint64_t checkPoint = 0;
  bool operator==(const WatchStatus&) const = default;
};

class EventSource {
 public:
  virtual ~EventSource() = default;
  // Takes the next waiting event; false when none waits. Never blocks.
  virtual bool Poll(HostEvent& event) = 0;
  // Like Poll, but sleeps up to timeoutMs for an event to come.
  virtual bool Wait(HostEvent& event, int timeoutMs) = 0;
};

class Display {
 public:
  virtual ~Display() = default;
  // Shows the page; may wait for the display's next refresh. whole: the
  // window needs the whole picture again (first frame, exposed, resized),
  // not just what changed since the last call.
  virtual void Present(const platform::Page& page, bool whole) = 0;
  virtual void ToggleFullscreen() = 0;
  // How often the display refreshes, per second.
  virtual double RefreshHz() const = 0;
  // F12: keeps the raw page as a picture the player can take away.
  // checkPoint: the check point the page shows, as --until names it (a
  // watched game's); 0 when it is not known (a game played).
  virtual void SavePicture(const platform::Page& page, std::uint64_t checkPoint) = 0;
  // A watched game's controls: drawn by the display over the picture (never
  // into the page), or kept by the page beside it.
  virtual void ShowWatch(const WatchStatus&) {}
  // The program has ended on this page. A display that stays on screen
  // after the program (the web page's canvas) shows it; a window that is
  // about to close need not.
  virtual void ShowLast(const platform::Page&) {}
  // The Pause key has put the game to sleep until the next key (paused), or
  // that key has come. A display with room for words beside the picture
  // (the web page) says so; a window shows the page alone.
  virtual void ShowPaused(bool) {}
};

class Speaker {
 public:
  virtual ~Speaker() = default;
  // A tone of hz starts now and lasts lengthUs of real time. follows: it
  // begins the moment the tone before it ends, and is to sound right after
  // it, without a gap, whatever the real moment of this call.
  virtual void Start(int hz, std::uint64_t lengthUs, bool follows) = 0;
  virtual void Silence() = 0;
  // The latest tone ends at its own end: no tone follows it. (A speaker
  // that holds a join open for a late follower lets it go here.)
  virtual void Ended() {}
  // held: the program sleeps (paused, minimised); the sound card may be let
  // go until the hold ends.
  virtual void Hold(bool held) = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::uint64_t NowUs() = 0;  // real time, from any fixed origin
  virtual void SleepUntilUs(std::uint64_t us) = 0;
  // Unpaced, the game never sleeps: this lets the rest of the machine have
  // its turn now and then (about once per display refresh). A browser draws
  // the picture and delivers keys only between our turns; a desktop shares
  // the processor anyway.
  virtual void Breathe() {}
};

// Told of every tone as the platform plays it, on the virtual clock: what
// the game's speaker did, whatever a real speaker made of it (the sound
// file, --wav, listens).
class ToneListener {
 public:
  virtual void ToneStarted(std::uint64_t atUs, int hz, std::uint64_t lengthUs) = 0;
  virtual void ToneSilenced(std::uint64_t atUs) = 0;

 protected:
  ~ToneListener() = default;
};

// The window as it is; what the player changes in it during a run is
// remembered for the next.
struct WindowState {
  bool fullscreen = false;
  int width = 0;  // the window's size out of full screen; 0 x 0: none
  int height = 0;
};

// One backend: its parts live as long as it does.
class Backend {
 public:
  virtual ~Backend() = default;
  virtual EventSource& events() = 0;
  virtual Display& display() = 0;
  virtual Speaker& speaker() = 0;
  virtual Clock& clock() = 0;
  // The window as it is now. A backend with no window of its own (the
  // headless run; the page, whose size the browser keeps) has none to give.
  virtual WindowState Window() const { return {}; }
};

// A speaker with no sound card: muted, or none to be had.
class SilentSpeaker final : public Speaker {
 public:
  void Start(int, std::uint64_t, bool) override {}
  void Silence() override {}
  void Hold(bool) override {}
};

}  // namespace kelvomar::host
