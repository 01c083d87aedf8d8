#include "host/web/web_backend.h"

#include <emscripten.h>

#include <cstdint>
#include <vector>

#include "host/picture/page_scaler.h"
#include "host/sound/square_wave.h"
#include "host/web/dom_keys.h"

// The page's script (web/kelvomar-page.js) gives the module a `page` object; these
// are the only places that reach it.

EM_JS(int, kelvomar_js_next_event, (std::int32_t* out), {
  return Module.page.nextEvent(out);
});
EM_JS(int, kelvomar_js_event_waiting, (), {
  return Module.page.eventWaiting() ? 1 : 0;
});
EM_ASYNC_JS(void, kelvomar_js_wait_event, (int timeoutMs), {
  await Module.page.waitEvent(timeoutMs);
});
EM_ASYNC_JS(void, kelvomar_js_await_frame, (), {
  await Module.page.awaitFrame();
});
EM_ASYNC_JS(void, kelvomar_js_breathe, (), {
  await Module.page.breathe();
});
EM_JS(void, kelvomar_js_output_size, (int* out), {
  Module.page.outputSize(out);
});
EM_JS(int, kelvomar_js_palette, (), {
  return Module.page.palette();
});
EM_JS(void, kelvomar_js_layout, (int w, int h), {
  Module.page.layout(w, h);
});
EM_JS(void, kelvomar_js_put_rows, (const std::uint32_t* pixels, int w, int first, int end), {
  Module.page.putRows(pixels, w, first, end);
});
EM_JS(void, kelvomar_js_show_page, (const std::uint8_t* bits, int bytes), {
  Module.page.showPage(bits, bytes);
});
EM_JS(void, kelvomar_js_toggle_fullscreen, (), {
  Module.page.toggleFullscreen();
});
EM_JS(void, kelvomar_js_tone, (const std::int16_t* samples, int frames, int tailFrames, int follows), {
  Module.page.tone(samples, frames, tailFrames, follows !== 0);
});
EM_JS(void, kelvomar_js_silence, (), {
  Module.page.silence();
});
EM_JS(void, kelvomar_js_hold, (int held), {
  Module.page.hold(held !== 0);
});
EM_JS(void, kelvomar_js_show_paused, (int paused), {
  Module.page.showPaused(paused !== 0);
});
EM_JS(void, kelvomar_js_watch_status, (double positionMs, double lengthMs, int speed, int paused,
                                        int atEnd, double checkPoint, int watching), {
  Module.page.watchStatus({watching: watching !== 0, positionMs, lengthMs, speed,
                           paused: paused !== 0, atEnd: atEnd !== 0, checkPoint});
});

namespace kelvomar::host {

namespace {

using platform::Page;

// The page's events, as its script queues them.
enum class PageEvent : std::int32_t { kKey, kQuit, kHidden, kShown, kRedraw, kWatch };

class WebEvents final : public EventSource {
 public:
  bool Poll(HostEvent& event) override {
    std::int32_t raw[3] = {};
    if (kelvomar_js_next_event(raw) == 0) {
      return false;
    }
    switch (static_cast<PageEvent>(raw[0])) {
      case PageEvent::kKey: event = {HostEvent::Kind::kKey, UnpackKey(raw[1]), raw[2] != 0}; break;
      case PageEvent::kQuit: event = {HostEvent::Kind::kQuit, {}, false}; break;
      case PageEvent::kHidden: event = {HostEvent::Kind::kHidden, {}, false}; break;
      case PageEvent::kShown: event = {HostEvent::Kind::kShown, {}, false}; break;
      case PageEvent::kRedraw: event = {HostEvent::Kind::kRedraw, {}, false}; break;
      // A watching control: its kind and value as WatchFromPage reads them.
      case PageEvent::kWatch:
        event = {HostEvent::Kind::kWatch, {}, false, 0, WatchFromPage(raw[1], raw[2])};
        break;
      default: return false;
    }
    return true;
  }
  bool Wait(HostEvent& event, int timeoutMs) override {
    if (kelvomar_js_event_waiting() == 0) {
      kelvomar_js_wait_event(timeoutMs);
    }
    return Poll(event);
  }
};

// The picture: drawn by the shared scaler into memory at the canvas's size in
// device pixels, handed to the canvas row runs at a time.
class WebCanvas final : public Display {
 public:
  explicit WebCanvas(Scaling scaling) : scaling_(scaling) {}

  void Present(const Page& page, bool whole) override {
    std::int32_t size[2] = {};
    kelvomar_js_output_size(size);
    const auto palette = static_cast<Palette>(kelvomar_js_palette());
    if (size[0] != outputW_ || size[1] != outputH_ || palette != palette_) {
      Replan(size[0], size[1], palette);
      whole = true;
    }
    kelvomar_js_show_page(page.Row(0), Page::kBytesPerRow * Page::kHeight);
    if (picture_.w == 0) {
      return;
    }
    PageScaler::RowList rows;
    const int count = scaler_.RowsToDraw(page, drawn_, whole, rows);
    if (count > 0) {
      lastDrawnUs_ = static_cast<std::uint64_t>(emscripten_get_now() * 1000.0);
    }
    for (int i = 0; i < count; ++i) {
      const PageScaler::Rows& r = rows[static_cast<std::size_t>(i)];
      scaler_.Draw(page, r, ramp_, pixels_.data() + static_cast<std::ptrdiff_t>(r.first) * picture_.w,
                   picture_.w);
      kelvomar_js_put_rows(pixels_.data(), picture_.w, r.first, r.end);
    }
    drawn_ = page;
  }
  void ToggleFullscreen() override { kelvomar_js_toggle_fullscreen(); }
  double RefreshHz() const override { return 60; }
  // When the picture last changed on the canvas (real time, microseconds).
  std::uint64_t lastDrawnUs() const { return lastDrawnUs_; }
  // F12 stays the browser's on the page, which has a button of its own for
  // the picture: no key asks the host for one.
  void SavePicture(const Page&, std::uint64_t) override {}
  // A watched game's controls are the page's own, beside the picture.
  void ShowWatch(const WatchStatus& status) override {
    kelvomar_js_watch_status(static_cast<double>(status.positionUs) / 1000.0,
                             static_cast<double>(status.lengthUs) / 1000.0, status.speed,
                             status.paused ? 1 : 0, status.atEnd ? 1 : 0,
                             static_cast<double>(status.checkPoint),
                             status.watching ? 1 : 0);
  }
  // The program has ended: the picture stays as the program left it.
  void ShowLast(const Page& page) override { Present(page, true); }
  void ShowPaused(bool paused) override { kelvomar_js_show_paused(paused ? 1 : 0); }

 private:
  void Replan(int w, int h, Palette palette) {
    outputW_ = w;
    outputH_ = h;
    palette_ = palette;
    picture_ = PictureRect(w, h);
    scaler_.Prepare(picture_.w, picture_.h, scaling_);
    pixels_.assign(static_cast<std::size_t>(picture_.w) * static_cast<std::size_t>(picture_.h), 0);
    // The canvas's pixels are red, green, blue and alpha bytes in memory order.
    const Rgb fg = PhosphorColour(palette);
    for (int level = 0; level <= PageScaler::kSteps; ++level) {
      const Rgb c = Blend(fg, level, PageScaler::kSteps);
      ramp_[static_cast<std::size_t>(level)] =
          0xFF000000u | static_cast<std::uint32_t>(c.b) << 16 |
          static_cast<std::uint32_t>(c.g) << 8 | c.r;
    }
    kelvomar_js_layout(picture_.w, picture_.h);
  }

  Scaling scaling_;
  int outputW_ = -1;
  int outputH_ = -1;
  Palette palette_ = Palette::kWhite;
  Rect picture_;
  PageScaler scaler_;
  PageScaler::Ramp ramp_{};
  std::vector<std::uint32_t> pixels_;
  Page drawn_;
  std::uint64_t lastDrawnUs_ = 0;
};

// Each tone is drawn whole by the shared square wave the moment it starts
// (its length is known then) and handed to Web Audio as one buffer, with the
// wave's fade-out after it. A tone that follows the one before keeps the
// wave's phase and is scheduled on the audio clock right where the other
// ends, so the two join without a gap.
class WebSpeaker final : public Speaker {
 public:
  WebSpeaker() { samples_.reserve(kReservedFrames); }

  void Start(int hz, std::uint64_t lengthUs, bool follows) override {
    const std::uint64_t frames = SquareWave::FramesOf(lengthUs);
    if (follows) {
      wave_.Follow(hz, frames);
    } else {
      wave_ = SquareWave();  // fades in from silence
      wave_.Start(hz, frames, wave_.position());
    }
    samples_.resize(static_cast<std::size_t>(frames) + SquareWave::kRampFrames);
    const int toneFrames = static_cast<int>(frames);
    wave_.Render(samples_.data(), toneFrames);
    SquareWave fading = wave_;
    fading.Silence();
    fading.Render(samples_.data() + toneFrames, SquareWave::kRampFrames);
    kelvomar_js_tone(samples_.data(), toneFrames, SquareWave::kRampFrames, follows ? 1 : 0);
  }
  void Silence() override { kelvomar_js_silence(); }
  void Hold(bool held) override { kelvomar_js_hold(held ? 1 : 0); }

 private:
  // Three seconds: longer than any tone the game plays (two ticks, 0.11 s)
  // lasts at the slowest speed (2.2 s), so that no tone allocates.
  static constexpr std::size_t kReservedFrames = 3 * SquareWave::kSampleRate;
  SquareWave wave_;
  std::vector<std::int16_t> samples_;
};

class WebClock final : public Clock {
 public:
  explicit WebClock(const WebCanvas& canvas) : canvas_(canvas) {}

  std::uint64_t NowUs() override { return static_cast<std::uint64_t>(emscripten_get_now() * 1000.0); }

  // While the picture moves, the browser's turn comes at its next animation
  // frame, so that each new picture is shown at a frame of its own. While it
  // stands still, a timer wakes the game instead: a page that asks for
  // animation frames makes the browser draw them, changed or not. A sleep
  // shorter than half a frame is not worth one. An event (the tab hidden, a
  // key) ends the sleep early, so that the host sees it at once.
  void SleepUntilUs(std::uint64_t us) override {
    std::uint64_t now = NowUs();
    while (now + kHalfFrameUs < us && kelvomar_js_event_waiting() == 0) {
      if (now < canvas_.lastDrawnUs() + kStillUs) {
        kelvomar_js_await_frame();
      } else {
        kelvomar_js_wait_event(static_cast<int>((us - now + 999) / 1000));
      }
      now = NowUs();
    }
  }
  void Breathe() override { kelvomar_js_breathe(); }

 private:
  static constexpr std::uint64_t kHalfFrameUs = 8'000;
  // Unchanged for this long, the picture stands still.
  static constexpr std::uint64_t kStillUs = 100'000;
  const WebCanvas& canvas_;
};

class WebBackend final : public Backend {
 public:
  explicit WebBackend(Scaling scaling) : canvas_(scaling), clock_(canvas_) {}

  EventSource& events() override { return events_; }
  Display& display() override { return canvas_; }
  Speaker& speaker() override { return speaker_; }
  Clock& clock() override { return clock_; }

 private:
  WebEvents events_;
  WebCanvas canvas_;
  WebSpeaker speaker_;
  WebClock clock_;
};

}  // namespace

std::unique_ptr<Backend> MakeWebBackend(Scaling scaling) {
  return std::make_unique<WebBackend>(scaling);
}

}  // namespace kelvomar::host
