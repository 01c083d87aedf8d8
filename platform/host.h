#pragma once
// The real machine under the emulated PC, seen from the platform's side. The
// program's one host (the paced host, over the window's, the page's or the
// headless run's parts) implements it; so do the tests' hosts. Everything
// above this interface is deterministic; the host brings real time, real
// keys, real sound and a real screen.

#include <cstdint>

#include "platform/keys.h"
#include "platform/page.h"

namespace kelvomar::platform {

// Where a host delivers the key presses it has received. Presses are taken
// only inside Host::Sync, that is at a check point.
class PressSink {
 public:
  virtual void Press(PcKey key) = 0;

 protected:
  ~PressSink() = default;
};

struct SyncResult {
  std::uint64_t nextSyncUs = UINT64_MAX;  // virtual moment of the next call
  bool endRequested = false;              // window closed or a signal: end as EndProgram does
};

class Host {
 public:
  virtual ~Host() = default;

  // Called at a check point once the virtual clock has reached the moment
  // the previous call asked for, once at start, and right before every tone
  // starts (after its wait). The host may deliver presses, present the page
  // and sleep until real time has caught up with nowUs.
  virtual SyncResult Sync(std::uint64_t nowUs, const Page& page, PressSink& presses) = 0;

  // A tone of hz starts at nowUs on the virtual clock (the moment of the
  // Sync right before) and lasts lengthUs of virtual time.
  virtual void StartTone(std::uint64_t nowUs, int hz, std::uint64_t lengthUs) = 0;
  // The speaker falls silent at nowUs on the virtual clock (break key,
  // program end).
  virtual void SilenceTone(std::uint64_t nowUs) = 0;
};

// A host that has no window, no sound and no keys of its own: virtual time
// simply jumps.
class SilentHost final : public Host {
 public:
  SyncResult Sync(std::uint64_t, const Page&, PressSink&) override { return {}; }
  void StartTone(std::uint64_t, int, std::uint64_t) override {}
  void SilenceTone(std::uint64_t) override {}
};

}  // namespace kelvomar::platform
