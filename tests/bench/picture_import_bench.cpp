// Importing a 4000 x 3000 JPEG is to take at most 1.3 times as long as decoding it alone, and a picture
// that fills a 1920 x 1080 screen is to draw in under 4 ms.

#include <benchmark/benchmark.h>

#include "graphics/dib/dib_bitmaps.h"
#include "graphics/offscreen/bitmap_cache.h"
#include "graphics/offscreen/memory_dc.h"
#include "graphics/picture/pig_draw.h"
#include "media/import/picture_import.h"
#include "platform/drawing/image_codec.h"
#include "storage/records/records.h"
#include "support/temp_folder.h"
#include "support/test_course.h"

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
        const Result<Bitmap> image = impReadPictureBitmap(file);
        benchmark::DoNotOptimize(impPictureOfBitmap(*image, FileIndex::None, {960, 540}));
    }
}

/// A screenful of an imported picture, drawn as a display draws it in the run: the target is under 4 ms.
void drawFullScreenPicture(benchmark::State& state) {
    constexpr Size kScreen{1920, 1080};
    Bitmap image(kScreen);
    image.fill(Color::hex(0x996633));
    const std::optional<Dib> dib = dibFromBitmap(image, 24);
    const Result<Bytes> picture =
        impPictureOfImage(*dib, FileIndex::None, Point{kScreen.width / 2, kScreen.height / 2});
    const OwnedDc screen = memDCCreate(kScreen);
    for (auto _ : state) benchmark::DoNotOptimize(pigDrawToDC(*picture, FileIndex::None, screen, {}));
}

/// The same as the run draws it: from the picture's record, through the rendering it keeps.
void drawFullScreenPictureInTheRun(benchmark::State& state) {
    constexpr Size kScreen{1920, 1080};
    const TestCourse course;
    cacheInit();
    Bitmap image(kScreen);
    image.fill(Color::hex(0x996633));
    const std::optional<Dib> dib = dibFromBitmap(image, 24);
    const Result<Bytes> picture =
        impPictureOfImage(*dib, kCourseFile, {kScreen.width / 2, kScreen.height / 2});
    const RecordId record = *rmNewRecord(kCourseFile, RecordType::Picture, *picture);
    const OwnedDc screen = memDCCreate(kScreen);
    for (auto _ : state) benchmark::DoNotOptimize(pigDrawRecordCached(record, {.dc = screen}));
    cacheTerm();
}

BENCHMARK(decodeAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(importPicture)->Unit(benchmark::kMillisecond);
BENCHMARK(drawFullScreenPicture)->Unit(benchmark::kMillisecond);
BENCHMARK(drawFullScreenPictureInTheRun)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace loom
