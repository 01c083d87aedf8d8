#pragma once
// The pieces of the real machine that the paced host drives: where events
// come from, where the page is shown, where tones sound, and real time. The
// window (host/sdl) and the web page (host/web) implement them for a player;
// tests implement them with scripts. No library of any front end here.

#include <cstdint>

#include "host/keys/key_map.h"
#include "platform/page.h"

namespace kelvomar::host {

struct HostEvent {
  enum class Kind : std::uint8_t {
    kKey,      // a key went down (or repeated): key
    kQuit,     // window closed, SIGINT or SIGTERM
    kHidden,   // minimised: draw nothing
    kShown,    // visible again
    kRedraw,   // exposed, resized or the renderer lost its textures
  };
  Kind kind = Kind::kKey;
  MappedKey key;
  bool repeat = false;  // the key is held and the system repeats it
  std::uint64_t arrivedUs = 0;  // when the system took the key, on the Clock; 0: now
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

// Where F12 puts the raw page.
class PictureSaver {
 public:
  virtual ~PictureSaver() = default;
  virtual void Save(const platform::Page& page) = 0;
};

}  // namespace kelvomar::host
