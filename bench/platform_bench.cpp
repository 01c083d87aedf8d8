// The emulated PC's hot paths, trace off: a check point with nothing pending,
// and the exclusive-or put of every image size the game uses at every bit
// offset.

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

// An exclusive-or put of each image size the game captures (the charges are
// 7 x 7; the destroyer, the submarine and the explosion frames 36 x 8) at
// each of the eight bit offsets within a page byte: args width, height, offset.
void BM_PutImageXor(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  const int offset = static_cast<int>(state.range(2));
  SilentHost host;
  PcOptions options;
  options.host = &host;
  Pc pc(std::move(options));
  for (int x = 250; x < 250 + width; x += 3) {
    pc.PlotPixel(x, 96, 1);
  }
  ImageBuffer image("img", ImageBuffer::kMaxCapacity);
  pc.CaptureImage(250, 95, 250 + width - 1, 95 + height - 1, image);
  for (auto _ : state) {
    pc.PutImageXor(160 + offset, 166, image);
  }
  benchmark::DoNotOptimize(pc.page());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PutImageXor)
    ->ArgNames({"width", "height", "offset"})
    ->ArgsProduct({{7}, {7}, {0, 1, 2, 3, 4, 5, 6, 7}})
    ->ArgsProduct({{36}, {8}, {0, 1, 2, 3, 4, 5, 6, 7}});

}  // namespace
