// Importing a 4000 x 3000 JPEG is to take at most 1.3 times as long as decoding it alone.

#include <benchmark/benchmark.h>

#include "media/import/picture_import.h"
#include "platform/drawing/image_codec.h"
#include "support/temp_folder.h"

namespace loom {
namespace {

constexpr Size kPhoto{4000, 3000};

/// A photograph-sized JPEG, written once.
const TempFolder& photoFolder() {
    static const TempFolder folder;
    static const bool written = [] {
        const Bitmap image(kPhoto);
        image.fill(Color::hex(0x336699));
        const Bytes bytes = encodeImage(image, ImageFormat::Jpeg);
        folder.write("photo.jpg", {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
        return true;
    }();
    static_cast<void>(written);
    return folder;
}

void decodeAlone(benchmark::State& state) {
    const std::string contents = photoFolder().read("photo.jpg");
    const Bytes bytes(contents.begin(), contents.end());
    for (auto _ : state) benchmark::DoNotOptimize(decodeImage(bytes));
}

void importPicture(benchmark::State& state) {
    const FileRef file = photoFolder().ref("photo.jpg");
    for (auto _ : state) {
        const Result<Dib> image = impReadPictureFile(file);
        benchmark::DoNotOptimize(impPictureOfImage(*image, FileIndex::None, {960, 540}));
    }
}

BENCHMARK(decodeAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(importPicture)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace loom
