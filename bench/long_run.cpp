// The long run: ten million frames of play, headless and unpaced, with F10
// pressed whenever a charge slot is free. Not a test: it reports frames per
// second, submarines sunk, the score, and the resident memory near the start
// and at the end, which must not grow.
//
//   build/bench/long_run [FRAMES]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <new>
#include <string>

#include "game/game.h"
#include "platform/pc.h"

namespace {
long gLiveAllocations = 0;  // one thread: no atomics needed
}  // namespace

// Counts the allocations that are alive; the memory itself comes from malloc.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (void* p = std::malloc(size == 0 ? 1 : size)) {
    ++gLiveAllocations;
    return p;
  }
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  if (p != nullptr) --gLiveAllocations;
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
#pragma GCC diagnostic pop

namespace {

using kelvomar::game::Game;
using kelvomar::platform::PcKey;

// Resident memory now and at its peak, in kB, as the kernel reports them.
struct Memory {
  long residentKb = 0;
  long peakKb = 0;
  long liveAllocations = 0;  // made with new and not yet deleted
};
Memory ReadMemory() {
  Memory m;
  m.liveAllocations = gLiveAllocations;
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) m.residentKb = std::atol(line.c_str() + 6);
    if (line.rfind("VmHWM:", 0) == 0) m.peakKb = std::atol(line.c_str() + 6);
  }
  return m;
}

// The player: looks at the sea every few virtual milliseconds and presses F10
// when a slot is free. The speed keys are never pressed, so the destroyer
// moves 4 pixels a frame and the frames can be counted from its position.
class Player final : public kelvomar::platform::Host {
 public:
  const Game* game = nullptr;
  std::uint64_t passes = 0;
  std::uint64_t framesWanted = 0;
  int lastShipX = 0;
  Memory early;  // measured at a tenth of the frames
  Memory late;   // measured at the last frame, in the same place

  // Every pass at the start speed has the same number of frames.
  static constexpr int kFramesPerPass =
      (kelvomar::game::kPassStartX - kelvomar::game::kPassEndX) / kelvomar::game::kStartSpeed;
  std::uint64_t Frames() const {
    return passes * kFramesPerPass +
           static_cast<std::uint64_t>(kelvomar::game::kPassStartX - game->shipX) /
               kelvomar::game::kStartSpeed;
  }

  kelvomar::platform::SyncResult Sync(std::uint64_t nowUs, const kelvomar::platform::Page&,
                                      kelvomar::platform::PressSink& presses) override {
    if (game == nullptr || game->shipX == 0) return {nowUs + 10'000, false};
    if (game->shipX > lastShipX) ++passes;
    lastShipX = game->shipX;
    for (int k = 1; k <= kelvomar::game::kSlots; ++k) {
      if (game->chargeX[k] == 0) {
        presses.Press(PcKey::Function(10));
        break;
      }
    }
    if (early.residentKb == 0 && Frames() >= framesWanted / 10) early = ReadMemory();
    const bool done = Frames() >= framesWanted;
    if (done) late = ReadMemory();
    return {nowUs + 10'000, done};
  }
  void StartTone(std::uint64_t, int, std::uint64_t) override {}
  void SilenceTone(std::uint64_t) override {}
};

}  // namespace

int main(int argc, char** argv) {
  const std::uint64_t frames = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 10'000'000;
  ReadMemory();  // the first read sets up the stream library for good
  Player player;
  player.framesWanted = frames;
  kelvomar::platform::PcOptions options;
  options.host = &player;
  auto pc = std::make_unique<kelvomar::platform::Pc>(std::move(options));
  auto game = std::make_unique<Game>(*pc);
  player.game = game.get();

  const auto start = std::chrono::steady_clock::now();
  try {
    game->StartUp();
    game->BuildSprites();
    game->SetUpPlayfield();
    player.lastShipX = kelvomar::game::kPassStartX;
    game->MainLoop();
  } catch (const kelvomar::platform::ProgramEnd&) {
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const Memory& end = player.late;
  const std::uint64_t played = player.Frames();
  std::printf("frames            %llu\n", static_cast<unsigned long long>(played));
  std::printf("frames per second %.0f\n", static_cast<double>(played) / seconds);
  std::printf("check points      %llu\n", static_cast<unsigned long long>(pc->checkPoints()));
  std::printf("virtual time      %.0f s\n", static_cast<double>(pc->clockUs()) / 1e6);
  std::printf("submarines sunk   %d\n", game->subsSunk);
  std::printf("score             %d\n", game->score);
  std::printf("resident memory   %ld kB after a tenth of the frames, %ld kB at the end\n",
              player.early.residentKb, end.residentKb);
  std::printf("live allocations  %ld after a tenth of the frames, %ld at the end\n",
              player.early.liveAllocations, end.liveAllocations);
  std::printf("peak memory       %ld kB\n", end.peakKb);
  // The heap must not grow at all; resident memory only by pages first
  // touched late (a deeper stack in a rare path), never by a steady leak.
  const bool grew = player.early.residentKb != 0 &&
                    (end.liveAllocations > player.early.liveAllocations ||
                     end.residentKb > player.early.residentKb + 1024);
  if (grew) std::printf("memory grew\n");
  return grew ? 1 : 0;
}
