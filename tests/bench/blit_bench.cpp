// A copy blit of 640 x 480 pixels is to take at most twice as long as copying its bytes.

#include <benchmark/benchmark.h>

#include <cstring>

#include "platform/drawing/blit.h"

namespace loom {
namespace {

constexpr Size kScreen{640, 480};

void copyBytes(benchmark::State& state) {
    const Bitmap from(kScreen);
    const Bitmap to(kScreen);
    for (auto _ : state) {
        std::memcpy(to.row(0), from.row(0), from.byteCount());
        benchmark::ClobberMemory();
    }
}

void blitScreen(benchmark::State& state, RasterOp op) {
    const Bitmap from(kScreen);
    const OwnedDc to{Bitmap(kScreen)};
    for (auto _ : state) drawBitmap(to, {}, from, op);
}

BENCHMARK(copyBytes);
BENCHMARK_CAPTURE(blitScreen, copy, RasterOp::SourceCopy);
BENCHMARK_CAPTURE(blitScreen, invert, RasterOp::SourceInvert);

}  // namespace
}  // namespace loom
