#include "media/movies/movie_preview.h"

#include <gtest/gtest.h>

#include <fstream>

#include "media/movies/movie_drivers.h"
#include "platform/system/clock.h"
#include "platform/system/module_blocks.h"
#include "platform/system/shared_library.h"
#include "support/answering_movie.h"
#include "support/capable_driver.h"
#include "support/fixture_modules.h"
#include "support/frame_writers.h"
#include "support/movie_writer.h"
#include "support/patience.h"
#include "support/temp_folder.h"

namespace loom {
namespace {

class MoviePreviews : public testing::Test {
protected:
    void TearDown() override { xmoShutdown(); }

    FileRef flic(const test::FrameMovieSpec& spec) {
        const Bytes bytes = test::flicFile(spec);
        std::ofstream(folder.hostPath("spin.flc"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return folder.ref("spin.flc");
    }

    static uint32_t middleOf(const Bitmap& picture) {
        return picture.colorAt({picture.width() / 2, picture.height() / 2}).toHex();
    }

    TempFolder folder;
};

TEST_F(MoviePreviews, AnAnimationStreamsThroughItsImporterFrameByFrameAndStartsAgainAtItsEnd) {
    InjectedClock clock;
    std::unique_ptr<MoviePreview> preview = movOpenPreview(flic({.frames = 3, .paletteChangeAt = 2}));
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->size(), (Size{40, 30}));
    std::vector<uint32_t> seen;
    for (int tick = 0; tick < 5; ++tick) {
        ASSERT_TRUE(preview->advance());
        seen.push_back(middleOf(preview->picture({})));
        clock.advance(100);
    }
    const std::vector<uint32_t> expected = {test::movieFrameColor(0), test::movieFrameColor(1),
                                            test::movieFrameColor(2), test::movieFrameColor(0),
                                            test::movieFrameColor(1)};
    EXPECT_EQ(seen, expected);

    // Scaled into a smaller frame by its width, and centred.
    const Bitmap fitted = movPreviewPicture(*preview, {20, 40});
    EXPECT_EQ(fitted.colorAt({10, 20}).toHex(), test::movieFrameColor(1));
    EXPECT_EQ(fitted.colorAt({10, 2}), kWhite);
}

// A module's rate that is no count of frames plays at the rate preset, 30 a second, not as fast as the
// preview is asked; a block that the module hands over with its answer that the movie has ended is freed too.
TEST_F(MoviePreviews, AStreamedMoviePlaysAtItsRateOrThePresetOneAndItsBlocksAreFreed) {
    const FixtureModules modules{"paced.imm"};
    Result<SharedLibrary> module = SharedLibrary::load(modules.modules.hostPath("paced.imm"));
    ASSERT_TRUE(module);
    void* const* endBlock = static_cast<void* const*>(module->find("paced_movie_end_block"));
    ASSERT_TRUE(endBlock);
    constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF;
    const struct {
        const char* file;
        uint32_t frameAfter20Ms;
        uint32_t frameAfter40Ms;
    } cases[] = {{"rate nan", kRed, kBlue}, {"rate inf", kRed, kBlue}, {"rate -3", kRed, kBlue},
                 {"rate 0", kRed, kBlue},   {"rate 100", kBlue, kRed}, {"rate 10", kRed, kRed}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.file);
        InjectedClock clock;
        folder.write("m.pmv", each.file);
        std::unique_ptr<MoviePreview> preview = movOpenPreview(folder.ref("m.pmv"));
        ASSERT_TRUE(preview);
        ASSERT_TRUE(preview->advance());
        EXPECT_EQ(middleOf(preview->picture({})), kRed);
        clock.advance(20);
        ASSERT_TRUE(preview->advance());
        EXPECT_EQ(middleOf(preview->picture({})), each.frameAfter20Ms);
        clock.advance(20);
        ASSERT_TRUE(preview->advance());
        EXPECT_EQ(middleOf(preview->picture({})), each.frameAfter40Ms);
    }

    InjectedClock clock;
    folder.write("m.pmv", "rate 100 endblock");
    std::unique_ptr<MoviePreview> preview = movOpenPreview(folder.ref("m.pmv"));
    ASSERT_TRUE(preview);
    for (int tick = 0; tick < 3; ++tick) {
        ASSERT_TRUE(preview->advance());
        clock.advance(20);
    }
    ASSERT_TRUE(*endBlock);
    EXPECT_FALSE(moduleBlockRoom(*endBlock));
}

TEST_F(MoviePreviews, ADriverMoviePlaysFromItsFirstFrameToItsLast) {
    if (!test::canWriteMovie(test::MovieContainer::WebM)) GTEST_SKIP() << "no WebM encoder";
    ASSERT_TRUE(test::writeMovie(folder.hostPath("m.webm"), {.frames = 1, .withSound = false}));
    std::unique_ptr<MoviePreview> preview = movOpenPreview(folder.ref("m.webm"));
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->size(), (Size{64, 48}));
    // A movie of one frame still plays: to its frame 0.
    Bitmap picture;
    bool advanced = true;
    (void)test::waitUntil([&] {
        advanced = preview->advance();
        picture = preview->picture({});
        return !advanced || picture;
    });
    ASSERT_TRUE(advanced);
    ASSERT_TRUE(picture);
    EXPECT_EQ(test::movieFrameOf(middleOf(picture)), 0);
}

TEST_F(MoviePreviews, AMovieOfOneFrameIsPlayedToThatFrame) {
    const CapableDriver driver;
    ASSERT_TRUE(driver.library);
    const auto log = [&] { return driver.log(); };
    static_cast<void>(folder.write("single.cmv"));
    std::unique_ptr<MoviePreview> preview = movOpenPreview(folder.ref("single.cmv"));
    ASSERT_TRUE(preview);
    // A driver that plays interactivity is told that a preview has none.
    EXPECT_NE(log().find("interactivity 0\n"), std::string::npos) << log();
    ASSERT_TRUE(preview->advance());
    EXPECT_NE(log().find("play to 0\n"), std::string::npos) << log();
    EXPECT_EQ(log().find("play to 1\n"), std::string::npos) << log();
    preview.reset();
    xmoShutdown();
}

TEST_F(MoviePreviews, ADriverIsToldTheRatePlaceContextAndPaletteOfItsPreview) {
    const CapableDriver driver;
    ASSERT_TRUE(driver.library);
    static_cast<void>(folder.write("first.cmv"));
    std::unique_ptr<MoviePreview> first = movOpenPreview(folder.ref("first.cmv"));
    ASSERT_TRUE(first);
    EXPECT_NE(driver.log().find("rate 10\n"), std::string::npos) << driver.log();

    // The driver is told only the handle of the viewer's window.
    const Window viewer(0x10001);
    EXPECT_TRUE(first->place(viewer, {10, 20, 50, 60}));
    ASSERT_TRUE(first->advance());
    // The first preview holds the foreground palette; one beside it does not.
    std::unique_ptr<MoviePreview> second = movOpenPreview(folder.ref("first.cmv"));
    ASSERT_TRUE(second);
    ASSERT_TRUE(second->advance());
    const std::string log = driver.log();
    EXPECT_NE(log.find("place 10 20 50 60 in a window\npalette 1\nplay to 5\n"), std::string::npos) << log;
    EXPECT_NE(log.find("palette 0\n"), std::string::npos) << log;
    // Once the first has gone, the palette is free for the next.
    first.reset();
    second.reset();
    std::unique_ptr<MoviePreview> third = movOpenPreview(folder.ref("first.cmv"));
    driver.reset();
    ASSERT_TRUE(third->advance());
    EXPECT_NE(driver.log().find("palette 1\n"), std::string::npos) << driver.log();

    // It draws into the picture that the preview is drawn into.
    const Bitmap fitted = movPreviewPicture(*third, {40, 40});
    EXPECT_TRUE(fitted);
    EXPECT_EQ(driver.lastDraw(), "draw 0 0 0 0 in a context");
    third.reset();
    xmoShutdown();
}

TEST_F(MoviePreviews, WhatNoImporterOrDriverTakesHasNoPreview) {
    folder.write("notes.txt", "words");
    EXPECT_FALSE(movOpenPreview(folder.ref("notes.txt")));
    folder.write("broken.flc", "not an animation");
    EXPECT_FALSE(movOpenPreview(folder.ref("broken.flc")));
    // A bitmap that says it is top-down by more rows than a count can hold, or taller than a movie can be.
    constexpr size_t kHeightAt = 22;
    for (const uint32_t height : {0x80000000u, 0xFFFF8000u, 0x8000u}) {
        Bytes bitmap = test::frameBitmapFile({}, 0);
        for (size_t i = 0; i < 4; ++i) bitmap[kHeightAt + i] = uint8_t(height >> (8 * i));
        folder.write("tall.bmp", std::string(bitmap.begin(), bitmap.end()));
        EXPECT_FALSE(movOpenPreview(folder.ref("tall.bmp"))) << height;
    }

    // A movie whose driver cannot read it, or cannot say what it holds, has none either.
    const FixtureModules modules{"answering.xmo"};
    xmoShutdown();
    folder.write("whole.amv", test::answeringMovie(0));
    const std::unique_ptr<MoviePreview> whole = movOpenPreview(folder.ref("whole.amv"));
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->size(), (Size{32, 24}));
    for (const int32_t failing : {XMO_LOAD_FILE, XMO_MOVIE_INFO}) {
        folder.write("failing.amv", test::answeringMovie(failing));
        EXPECT_FALSE(movOpenPreview(folder.ref("failing.amv"))) << failing;
    }

    // A driver whose picture lies where it cannot be read shows nothing in its preview, and the program
    // goes on.
    ByteWriter picture;
    for (int i = 0; i < 9; ++i) picture.i32(0);  // capabilities
    picture.i16(0).i32(0).i32(3);                // controller height, current frame, frame count
    picture.i32(32).i32(24).i32(1 << 20);        // width, height, stride
    folder.write("away.amv", test::answeringMovie(0) + std::string(asText(picture.take())));
    const std::unique_ptr<MoviePreview> away = movOpenPreview(folder.ref("away.amv"));
    ASSERT_TRUE(away);
    const Bitmap shown = movPreviewPicture(*away, {64, 48});
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown.colorAt({32, 24}).toHex(), 0xFFFFFFu);
}

}  // namespace
}  // namespace loom
