// The emulated PC's hot paths, trace off: a check point with nothing pending,
// and an exclusive-or draw of a 36 x 8 image at an unaligned x.

#include <benchmark/benchmark.h>

#include "platform/pc.h"

namespace {

using kelvomar::platform::ImageBuffer;
using kelvomar::platform::Pc;
using kelvomar::platform::PcOptions;
using kelvomar::platform::SilentHost;

void BM_CheckPointNothingPending(benchmark::State& state) {
  SilentHost host;
  PcOptions options;
  options.host = &host;
  Pc pc(std::move(options));
  for (auto _ : state) {
    pc.CheckPoint();
  }
  benchmark::DoNotOptimize(pc.checkPoints());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CheckPointNothingPending);

void BM_PutImageXor36x8Unaligned(benchmark::State& state) {
  SilentHost host;
  PcOptions options;
  options.host = &host;
  Pc pc(std::move(options));
  for (int x = 250; x < 286; x += 3) {
    pc.PlotPixel(x, 96, 1);
  }
  ImageBuffer image("imgSub", 1604);
  pc.CaptureImage(250, 95, 285, 102, image);
  for (auto _ : state) {
    pc.PutImageXor(167, 166, image);
  }
  benchmark::DoNotOptimize(pc.page());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PutImageXor36x8Unaligned);

}  // namespace
