// Frame movies kept in the course: importing 60 frames of 640 x 480 with a moving box, and showing the next
// frame as the run does, decoded from the frame before and drawn; a frame is to take under 5 ms, a small
// part of the 33 ms that a frame lasts at 30 frames a second.

#include <benchmark/benchmark.h>

#include <cstring>

#include "graphics/movies/frame_import.h"
#include "graphics/movies/frame_playback.h"
#include "graphics/offscreen/memory_dc.h"
#include "support/test_course.h"

namespace loom {
namespace {

constexpr Size kFrame{640, 480};
constexpr int kFrames = 60;
constexpr int kBox = 100;
constexpr int kStep = 8;

/// White frames with a box that moves to the right, in a palette of grey steps.
class MovingBox : public MovieFrameSource {
public:
    bool open(ImportMovieRecord& record) override {
        record.frameCount = kFrames;
        record.info = {
            .size = 40, .width = kFrame.width, .height = kFrame.height, .planes = 1, .bitsPerPixel = 8};
        for (int i = 0; i < 256; ++i)
            record.palette[i][0] = record.palette[i][1] = record.palette[i][2] = uint8_t(255 - i);
        rows_.assign(size_t(kFrame.width) * size_t(kFrame.height), 0);
        return true;
    }
    bool next(ImportMovieRecord& record) override {
        if (frame_ == kFrames) return false;
        std::fill(rows_.begin(), rows_.end(), 0);
        for (int y = 0; y < kBox; ++y)
            std::memset(&rows_[size_t(y + kBox) * size_t(kFrame.width) + size_t(frame_ * kStep)], 200, kBox);
        if (frame_ == 0) record.flags |= IMPORTER_FRAME_NEW_PALETTE;
        record.bits = rows_.data();
        record.bitsSize = uint32_t(rows_.size());
        ++frame_;
        return true;
    }
    void close(ImportMovieRecord&) override {}

private:
    int frame_ = 0;
    Bytes rows_;
};

void importMovingBox(benchmark::State& state) {
    const TestCourse course;
    for (auto _ : state) {
        MovingBox source;
        FrameImport imported;
        if (fmovieImport(source, {}, kCourseFile, {}, imported) != IMPORTER_OK) state.SkipWithError("import");
        chunkListDeleteAll(imported.list);
    }
}

void showNextFrame(benchmark::State& state) {
    const TestCourse course;
    MovingBox source;
    FrameImport imported;
    if (fmovieImport(source, {}, kCourseFile, {}, imported) != IMPORTER_OK) state.SkipWithError("import");
    std::optional<FrameMoviePlayer> player = FrameMoviePlayer::open(imported.list, imported.property);
    if (!player) state.SkipWithError("open");
    const OwnedDc screen = memDCCreate(kFrame);
    int32_t frame = 0;
    for (auto _ : state) {
        frame = (frame + 1) % player->frameCount();
        benchmark::DoNotOptimize(player->decode(frame));
        player->draw(screen, Point{}, {.mode = MovieMode::Transparent});
    }
}

BENCHMARK(importMovingBox)->Unit(benchmark::kMillisecond);
BENCHMARK(showNextFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace loom
