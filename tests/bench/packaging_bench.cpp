// Packaging a course of 30,000 icons, and saving it compacted, should take at most 1.2 times what a plain
// save of it takes.

#include <benchmark/benchmark.h>

#include "storage/document/file_save.h"
#include "storage/packaging/packager.h"
#include "support/test_course.h"

namespace loom {
namespace {

// Each run builds a fresh course of this many icons with the clock stopped, then times one way of
// writing it out. The way is picked by the benchmark's argument, so the three results differ only
// in the writing and can be compared directly.
constexpr int kIcons = 30'000;
constexpr int kIconsPerMap = 50;

// Icon 0 opens the first map, so map is set before anything is added to it. Icons 1 to 49 go into
// that map and icon 50 opens the next, which makes 600 maps and 29,400 described displays.
void fill() {
    IconId map;
    for (int i = 0; i < kIcons; ++i) {
        const std::string title = "Icon number " + std::to_string(i);
        if (i % kIconsPerMap == 0) {
            map = TestCourse::add(IconType::Map, title);
        } else {
            iconSetDescription(TestCourse::addTo(map, IconType::Display, title), "About " + title);
        }
    }
}

// The order gives the argument values 0, 1 and 2 that the argument name below spells out.
enum class Writing { Save, SaveAndCompact, Package };

void write(benchmark::State& state) {
    const auto writing = Writing(state.range());
    for (auto _ : state) {
        state.PauseTiming();
        TestCourse course;
        fill();
        // Compacting and packaging start from a course already saved, while the plain save keeps
        // all its work for the timed part.
        if (writing != Writing::Save) course.save();
        const FileRef target = course.folder().ref("written");
        state.ResumeTiming();

        Error error = Error::None;
        switch (writing) {
        case Writing::Save: course.save(); break;
        case Writing::SaveAndCompact:
            error = fileSaveAs(kCourseFile, target,
                               SaveOption::Compact | SaveOption::Quiet | SaveOption::NoHooks);
            break;
        case Writing::Package:
            // A result that tests true means failure here.
            if (packageFile({.output = target, .file = kCourseFile})) error = Error::WriteFault;
            break;
        }
        if (failed(error)) state.SkipWithError("writing failed");
    }
}

BENCHMARK(write)
    ->ArgName("save0_compact1_package2")
    ->Arg(int(Writing::Save))
    ->Arg(int(Writing::SaveAndCompact))
    ->Arg(int(Writing::Package))
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace loom
