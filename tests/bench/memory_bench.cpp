// A small block should cost at most three times what the C heap takes for the same bytes.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "core/memory.h"

namespace loom {
namespace {

void mallocAndFree(benchmark::State& state) {
    for (auto _ : state) {
        void* data = std::malloc(state.range());
        benchmark::DoNotOptimize(data);
        std::free(data);
    }
}

void allocateAndFreeHandle(benchmark::State& state) {
    for (auto _ : state) memFree(memAlloc(state.range()));
}

BENCHMARK(mallocAndFree)->Arg(16)->Arg(200);
BENCHMARK(allocateAndFreeHandle)->Arg(16)->Arg(200);

}  // namespace
}  // namespace loom
