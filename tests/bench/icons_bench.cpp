// Creating, saving, opening and walking 30,000 icons should cost at most 15 times what 3,000 cost, and the
// program should stay below 100 MB.

#include <benchmark/benchmark.h>

#include <fstream>

#include "support/test_course.h"

namespace loom {
namespace {

// The timed round builds a course in which each run of 50 icons is a map and its 49 described
// displays, reopens it, and walks down from the top. The peak memory is read after the last round.
constexpr int kIconsPerMap = 50;

double peakMegabytes() {
    std::ifstream status("/proc/self/status");
    double kilobytes = 0;
    for (std::string word; status >> word;) {
        if (word == "VmHWM:") status >> kilobytes;
    }
    return kilobytes / 1024;
}

void fill(int count) {
    IconId map;
    for (int i = 0; i < count; ++i) {
        const std::string title = "Icon number " + std::to_string(i);
        // Icon 0 is a map, so a parent exists before the first display is added.
        if (i % kIconsPerMap == 0) {
            map = TestCourse::add(IconType::Map, title);
        } else {
            iconSetDescription(TestCourse::addTo(map, IconType::Display, title), "About " + title);
        }
    }
}

void createSaveOpenAndWalk(benchmark::State& state) {
    for (auto _ : state) {
        TestCourse course;
        fill(state.range());
        course.reopen();
        int described = 0;
        for (IconId icon : iconDescendants(TestCourse::kTop)) {
            described += iconGetDescription(icon).ends_with(iconGetTitle(icon));
        }
        // Maps get no description and so never match: of 3,000 icons 60 are maps, and 2,940
        // descriptions must end in their icon's title.
        if (described != state.range() - state.range() / kIconsPerMap) state.SkipWithError("icons were lost");
    }
    state.counters["peak MB"] = peakMegabytes();
}

BENCHMARK(createSaveOpenAndWalk)->Arg(3'000)->Arg(30'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace loom
