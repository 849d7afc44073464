// Exporting the frames of a long movie writes a thousand numbered files into one new folder; each file
// should cost about the same, however many the folder already holds.

#include <benchmark/benchmark.h>

#include "core/files/fs_paths.h"
#include "graphics/dib/dib.h"
#include "media/export/export_files.h"
#include "platform/drawing/dib_pixels.h"
#include "platform/system/kept_listings.h"
#include "support/temp_folder.h"

namespace loom {
namespace {

Dib blackFrame() {
    Dib dib;
    dib.header = {.width = 8, .height = 8, .bitCount = 8, .colorsUsed = 1};
    dib.colors = {kBlack};
    dib.bits.assign(dibRowSize(8, 8) * 8, 0);
    return dib;
}

void writeFrames(benchmark::State& state) {
    const int frames = int(state.range(0));
    const bool held = state.range(1) != 0;
    const Dib frame = blackFrame();
    for (auto _ : state) {
        state.PauseTiming();
        const TempFolder folder;
        const FileRef target = fileRefFromFolder(folder.path("Walk/"));
        state.ResumeTiming();

        std::optional<FolderListingHold> hold;
        if (held) hold.emplace(fileRefGetFolder(target));
        int32_t counter = 0;
        for (int i = 0; i < frames; ++i) {
            const Result<FileRef> file = expWriteNumbered(target, "Walk", "BMP", true, counter);
            if (!file || failed(expWriteBmp(frame, *file))) state.SkipWithError("writing failed");
        }
    }
}

BENCHMARK(writeFrames)
    ->ArgNames({"frames", "held"})
    ->ArgsProduct({{250, 1000}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace loom
