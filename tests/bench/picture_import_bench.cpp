// Importing a 4000 x 3000 photograph-like JPEG into a Display icon is to take at most 1.3 times as long as
// decoding it alone, and an imported picture that fills a 1920 x 1080 screen is to draw in under 4 ms. A
// display of 200 small imported pictures is drawn again from their decoded copies. The files of one drop
// are told apart with one loading of the importer modules.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "components/media/media_sprites.h"
#include "graphics/dib/dib_bitmaps.h"
#include "graphics/offscreen/bitmap_cache.h"
#include "graphics/offscreen/memory_dc.h"
#include "graphics/picture/pig_draw.h"
#include "graphics/picture/pig_reader.h"
#include "graphics/picture/pig_records.h"
#include "media/import/import_kinds.h"
#include "media/import/importer_modules.h"
#include "media/import/picture_import.h"
#include "platform/drawing/image_codec.h"
#include "storage/records/records.h"
#include "support/temp_folder.h"
#include "support/test_course.h"

namespace loom {
namespace {

constexpr Size kPhoto{4000, 3000};

constexpr Size kScreen{1920, 1080};

/// A picture that compresses like a photograph: soft gradients in each channel under fine grain, so that
/// the decoder has real detail to work through, as it has in a camera's picture.
Bitmap photographLike(Size size) {
    Bitmap image = Bitmap::forOverwrite(size);
    uint32_t grain = 12345;
    for (int y = 0; y < size.height; ++y) {
        Pixel* row = image.row(y);
        for (int x = 0; x < size.width; ++x) {
            grain = grain * 1664525u + 1013904223u;
            const auto noise = int(grain >> 27) - 16;
            const auto channel = [&](int value) { return uint8_t(std::clamp(value + noise, 0, 255)); };
            row[x] = pixelOf(Color::rgb(channel(x * 255 / size.width), channel(y * 255 / size.height),
                                        channel((x + y) * 255 / (size.width + size.height))));
        }
    }
    return image;
}

/// The JPEGs of the photograph's size, by the benchmarks' argument.
constexpr const char* kPhotoNames[] = {"photo.jpg", "flat.jpg"};
constexpr const char* kPhotoArgument = "photograph0_oneColour1";

/// Photograph-sized JPEGs, one like a photograph and one of one colour, and a screen-sized PNG, written
/// once.
const TempFolder& photoFolder() {
    static const TempFolder folder;
    static const bool written = [] {
        const auto write = [](const char* name, const Bitmap& image, ImageFormat format) {
            const Bytes bytes = encodeImage(image, format);
            folder.write(name, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
        };
        write(kPhotoNames[0], photographLike(kPhoto), ImageFormat::Jpeg);
        Bitmap flat(kPhoto);
        flat.fill(Color::hex(0x336699));
        write(kPhotoNames[1], flat, ImageFormat::Jpeg);
        Bitmap screen(kScreen);
        screen.fill(Color::hex(0x996633));
        write("screen.png", screen, ImageFormat::Png);
        write("screen.bmp", photographLike(kScreen), ImageFormat::Bmp);
        return true;
    }();
    static_cast<void>(written);
    return folder;
}

/// A course whose pictures' sprites draw as in the program.
struct PictureCourse {
    PictureCourse() {
        pigStartUp();
        mediaSpritesStart();
    }
    ~PictureCourse() {
        mediaSpritesEnd();
        pigShutDown();
    }

    /// Deletes the record and the media link of a picture's sprite.
    void forget(ByteView picture) const {
        static_cast<void>(pigForEachEmbedded(picture, [&](const PigEmbedded& embedded) {
            if (Result<MediaElement> element = mediaElemOfSprite(embedded.data, display, {});
                element && element->ref())
                static_cast<void>(element->ref()->deleteStored());
            return PigError::None;
        }));
    }

    TestCourse course;
    IconId display = TestCourse::add(IconType::Display, "Photo");
};

void decodeAlone(benchmark::State& state) {
    const std::string contents = photoFolder().read(kPhotoNames[state.range()]);
    const Bytes bytes(contents.begin(), contents.end());
    for (auto _ : state) benchmark::DoNotOptimize(decodeImage(bytes));
}

/// The import that File > Import makes of a picture for a new Display icon.
void importPicture(benchmark::State& state) {
    const FileRef file = photoFolder().ref(kPhotoNames[state.range()]);
    const PictureCourse pictures;
    for (auto _ : state) {
        const Result<Bytes> picture = impImportedPictureOf(file, pictures.display, {960, 540});
        state.PauseTiming();
        if (picture) pictures.forget(*picture);
        state.ResumeTiming();
    }
}

/// A screenful of a picture of one bitmap, drawn without a kept rendering.
void drawFullScreenPicture(benchmark::State& state) {
    Bitmap image(kScreen);
    image.fill(Color::hex(0x996633));
    const std::optional<Dib> dib = dibFromBitmap(image, 24);
    const Result<Bytes> picture =
        impPictureOfImage(*dib, FileIndex::None, Point{kScreen.width / 2, kScreen.height / 2});
    const OwnedDc screen = memDCCreate(kScreen);
    for (auto _ : state) benchmark::DoNotOptimize(pigDrawToDC(*picture, FileIndex::None, screen, {}));
}

/// A screenful of an imported picture as the run draws it: from the picture's record, its sprite through
/// the rendering it keeps. The target is under 4 ms.
void drawFullScreenPictureInTheRun(benchmark::State& state) {
    const PictureCourse pictures;
    cacheInit();
    const Result<Bytes> picture = impImportedPictureOf(photoFolder().ref("screen.png"), pictures.display,
                                                       {kScreen.width / 2, kScreen.height / 2});
    const RecordId record = *rmNewRecord(kCourseFile, RecordType::Picture, *picture);
    const OwnedDc screen = memDCCreate(kScreen);
    const PigDrawRequest request{.dc = screen,
                                 .embedded = pigStandardHook(pictures.display, PigFieldMode::Nothing)};
    for (auto _ : state) benchmark::DoNotOptimize(pigDrawRecordCached(record, request));
    cacheTerm();
}

/// A screenful of an imported bitmap of a photograph as the display being edited draws it again and again:
/// it is held in the course as its file's 6 MB, which tell it apart from another picture.
void drawFullScreenImportedBitmap(benchmark::State& state) {
    const PictureCourse pictures;
    const Result<Bytes> picture = impImportedPictureOf(photoFolder().ref("screen.bmp"), pictures.display,
                                                       {kScreen.width / 2, kScreen.height / 2});
    if (!picture) {
        state.SkipWithError("the bitmap was not imported");
        return;
    }
    const OwnedDc screen = memDCCreate(kScreen);
    for (auto _ : state)
        benchmark::DoNotOptimize(pigDrawToDC(*picture, kCourseFile, screen, {}, pictures.display));
}

/// A display of 200 imported pictures of 40 x 30, each of its own file, drawn whole as each repaint of
/// the display draws it.
void drawDisplayOfManyPictures(benchmark::State& state) {
    const PictureCourse pictures;
    const TempFolder folder;
    std::vector<Bytes> shown;
    for (int index = 0; index < 200; ++index) {
        Bitmap image(Size{40, 30});
        image.fill(Color::rgb(uint8_t(index), uint8_t(255 - index), 0x66));
        const Bytes png = encodeImage(image, ImageFormat::Png);
        const FileRef file = folder.write("small" + std::to_string(index) + ".png",
                                          {reinterpret_cast<const char*>(png.data()), png.size()});
        Result<Bytes> picture = impImportedPictureOf(file, pictures.display, {320, 240});
        if (!picture) {
            state.SkipWithError("a picture was not imported");
            return;
        }
        shown.push_back(std::move(*picture));
    }
    const OwnedDc screen = memDCCreate(Size{640, 480});
    for (auto _ : state) {
        for (const Bytes& picture : shown)
            benchmark::DoNotOptimize(pigDrawToDC(picture, kCourseFile, screen, {}, pictures.display));
    }
}

/// 100 movie files told apart as a drop of them tells them (argument 1), or each on its own (0), which loads
/// the importer modules of the build's module folder for each.
void identifyDroppedMovies(benchmark::State& state) {
    const PictureCourse pictures;
    std::vector<FileRef> files;
    for (int index = 0; index < 100; ++index)
        files.push_back(fileRefFromPath("C:\\media\\movie" + std::to_string(index) + ".webm"));
    for (auto _ : state) {
        std::optional<ImporterUse> drop;
        if (state.range() == 1) drop.emplace();
        for (const FileRef& file : files) benchmark::DoNotOptimize(impClassifyFile(kImportAllKinds, file));
    }
}

BENCHMARK(decodeAlone)->ArgName(kPhotoArgument)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(importPicture)->ArgName(kPhotoArgument)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(drawFullScreenPicture)->Unit(benchmark::kMillisecond);
BENCHMARK(drawFullScreenPictureInTheRun)->Unit(benchmark::kMillisecond);
BENCHMARK(drawFullScreenImportedBitmap)->Unit(benchmark::kMillisecond);
BENCHMARK(drawDisplayOfManyPictures)->Unit(benchmark::kMillisecond);
BENCHMARK(identifyDroppedMovies)->ArgName("asOneDrop")->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace loom
