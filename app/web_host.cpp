// The web build's window: the page.

#include "app/window_host.h"
#include "host/web/web_host.h"

namespace kelvomar::app {

namespace {

// The page has no window of its own to remember: the browser keeps its size.
class WebWindowHost final : public WindowHost {
 public:
  explicit WebWindowHost(std::unique_ptr<platform::Host> web) : web_(std::move(web)) {}
  platform::SyncResult Sync(std::uint64_t nowUs, const platform::Page& page,
                            platform::PressSink& presses) override {
    return web_->Sync(nowUs, page, presses);
  }
  void StartTone(int hz, std::uint64_t lengthUs) override { web_->StartTone(hz, lengthUs); }
  void SilenceTone() override { web_->SilenceTone(); }
  RememberedWindow Window() const override { return {}; }

 private:
  std::unique_ptr<platform::Host> web_;
};

}  // namespace

std::unique_ptr<WindowHost> MakeWindowHost(const Options& options, host::PaceStats*,
                                           std::string&) {
  host::WebSettings settings;
  settings.scaling = options.scaling;
  settings.speed = options.speed;
  settings.unpaced = options.unpaced;
  return std::make_unique<WebWindowHost>(host::MakeWebHost(settings));
}

}  // namespace kelvomar::app
