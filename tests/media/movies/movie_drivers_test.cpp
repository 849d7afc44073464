#include "media/movies/movie_drivers.h"
#include "media/toolink/wizard_link.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <bit>
#include <chrono>
#include <filesystem>
#include <thread>

#include "core/time/timer_tasks.h"
#include "platform/system/clock.h"
#include "support/alert_recorder.h"
#include "support/fixture_modules.h"
#include "support/guarded_pages.h"
#include "support/movie_writer.h"
#include "support/patience.h"
#include "support/pipe_writer.h"
#include "support/temp_folder.h"

namespace loom {
namespace {

using test::MovieContainer;

class MovieDrivers : public ::testing::Test {
protected:
    // A test before may have built the table from a module folder of its own.
    void SetUp() override { xmoShutdown(); }
    void TearDown() override { xmoShutdown(); }

    FileRef movie(std::string_view name, const test::MovieSpec& spec = {}) {
        const FileRef file = folder.ref(name);
        EXPECT_TRUE(test::writeMovie(folder.hostPath(name), spec)) << name;
        return file;
    }

    static std::unique_ptr<DriverMovie> load(const FileRef& file) {
        std::unique_ptr<DriverMovie> movie = DriverMovie::open(file, XmoOpen{});
        if (movie && !movie->load(file)) return nullptr;
        return movie;
    }

    /// The frame that the movie's picture shows, by the colour of its middle.
    static int32_t shownFrame(DriverMovie& movie) {
        const Bitmap picture = movie.picture();
        if (!picture) return -1;
        return test::movieFrameOf(picture.colorAt({picture.width() / 2, picture.height() / 2}).toHex());
    }

    /// Polls the driver as the presentation's clock does until the movie stops playing.
    static bool waitForEnd(DriverMovie& movie) {
        return test::waitUntil([&] { return movie.send(XMO_HAS_ENDED) != 0; });
    }

    /// Each step lands on the frame asked, as the pixels show.
    static void seekPlayAndStep(const FileRef& file);

    TempFolder folder;
};

TEST_F(MovieDrivers, OurDriverDeclaresItsKindsLastFirstAndTakesFilesByExtension) {
    const std::vector<XmoDriverKind>& kinds = xmoKinds();
    ASSERT_EQ(kinds.size(), 4u);
    EXPECT_EQ(kinds[0].number, 4);
    EXPECT_EQ(kinds[3].number, 1);
    EXPECT_EQ(kinds[3].filter, "MPEG-4 movies|*.mp4;*.m4v;*.mov|");

    for (const char* name : {"a.mp4", "B.MOV", "c.webm", "d.mkv", "e.avi", "f.ogv"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(xmoIsDriverMovie(fileRefFromPath(std::string("C:\\m\\") + name)));
        EXPECT_TRUE(xmoKindCanPreview(fileRefFromPath(std::string("C:\\m\\") + name)));
        EXPECT_TRUE(xmoKindIsImportable(fileRefFromPath(std::string("C:\\m\\") + name)));
    }
    for (const char* name : {"a.flc", "README", "a.mp"})
        EXPECT_EQ(xmoKindFlags(fileRefFromPath(name)), 0) << name;
    EXPECT_NE(xmoBuildFilter(1000).find("|WebM and Matroska movies|*.webm;*.mkv|"), std::string::npos);
}

TEST_F(MovieDrivers, TheDriverInAFolderOfItsOwnAmongTheModulesIsFoundToo) {
    xmoShutdown();
    const FixtureModules modules{"capable.xmo"};
    std::filesystem::create_directory(modules.modules.hostPath("Stagium"));
    std::filesystem::rename(modules.modules.hostPath("capable.xmo"),
                            modules.modules.hostPath("Stagium/c6stg32.xmo"));
    ASSERT_EQ(xmoKinds().size(), 1u);
    EXPECT_EQ(xmoKinds()[0].name, "Capable movie");
    EXPECT_TRUE(xmoIsDriverMovie(fileRefFromPath("C:\\m\\a.cmv")));
    xmoShutdown();
}

// A bar within a kind's name or pattern would shift every field of a chooser's filter after it, so such a
// kind is not offered there, but its files are still the driver's.
TEST_F(MovieDrivers, AKindWhoseFilterHoldsABarOfItsOwnIsNotOfferedInChoosers) {
    xmoShutdown();
    const FixtureModules modules{"barred.xmo"};
    ASSERT_EQ(xmoKinds().size(), 3u);
    EXPECT_EQ(xmoBuildFilter(1000), "Plain movies|*.plm|");
    for (const char* name : {"C:\\m\\a.brm", "C:\\m\\a.brp", "C:\\m\\a.plm"})
        EXPECT_TRUE(xmoIsDriverMovie(fileRefFromPath(name))) << name;
    xmoShutdown();
}

TEST_F(MovieDrivers, AProbeReadsSizeLengthAndRateOfEachContainer) {
    const struct {
        MovieContainer container;
        const char* name;
    } cases[] = {
        {MovieContainer::WebM, "m.webm"}, {MovieContainer::Avi, "m.avi"}, {MovieContainer::Mp4, "m.mp4"}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        const FileRef file = movie(
            entry.name,
            {.container = entry.container, .width = 80, .height = 60, .framesPerSecond = 15, .frames = 18});
        const std::optional<MovieProbe> probe = xmoProbeMovie(file);
        ASSERT_TRUE(probe);
        EXPECT_EQ(probe->header.frameCount, 18);
        EXPECT_EQ(probe->header.framesPerSecond, 15);
        EXPECT_DOUBLE_EQ(probe->framesPerSecond, 15.0);
        EXPECT_EQ(probe->header.width, 80);
        EXPECT_EQ(probe->header.height, 60);
        const Bytes bytes = probe->header.encode();
        EXPECT_EQ(bytes.size(), DriverMovieHeader::kSize);
        EXPECT_EQ(DriverMovieHeader::decode(bytes)->frameCount, 18);
        EXPECT_EQ(xmoDriverUsers(0) + xmoDriverUsers(1) + xmoDriverUsers(2) + xmoDriverUsers(3), 0);
    }
}

TEST_F(MovieDrivers, AMovieThatSaysItLastsLongerThanAScriptCanCountHasAsManyFramesAsItCan) {
    // The container's own length, in milliseconds, written over as a damaged or hostile file may give it.
    for (const double milliseconds : {1e12, 5e12}) {
        SCOPED_TRACE(milliseconds);
        movie("long.webm", {.frames = 8});
        std::string bytes = folder.read("long.webm");
        const size_t length = bytes.find("\x44\x89\x88");
        ASSERT_NE(length, std::string::npos);
        const uint64_t bits = std::bit_cast<uint64_t>(milliseconds);
        for (int at = 0; at < 8; ++at) bytes[length + 3 + at] = char(bits >> (56 - 8 * at));
        folder.write("long.webm", bytes);
        const std::optional<MovieProbe> probe = xmoProbeMovie(folder.ref("long.webm"));
        ASSERT_TRUE(probe);
        EXPECT_EQ(probe->header.frameCount, std::numeric_limits<int32_t>::max());
    }
}

TEST_F(MovieDrivers, AFileThatCannotBePlayedIsReportedLaterOrAtOnceWhileAToolRuns) {
    AlertRecorder alerts;
    InjectedClock clock;
    const FileRef file = folder.write("broken.webm", "not a movie at all");
    EXPECT_FALSE(xmoProbeMovie(file));
    EXPECT_FALSE(xmoProbeMovie(folder.ref("missing.mkv")));
    clock.advance(500);
    taskPollAll();
    ASSERT_FALSE(alerts.shown().empty());
    EXPECT_EQ(alerts.shown().front().text, "Unable to process external movie file: broken.webm");

    // While a tool owns the input it is told at once.
    alerts.take();
    wizardLink().waiting = true;
    EXPECT_FALSE(xmoProbeMovie(file));
    wizardLink().waiting = false;
    EXPECT_EQ(alerts.take(), std::vector{Alert::BadMovieFile});
    clock.advance(500);
    taskPollAll();
    EXPECT_TRUE(alerts.take().empty());
}

// A pipe named like a movie is no movie: the driver never opens it, where the media library would wait in
// the opening for another program to write to it. A writer stands by all the while, so that an opening that
// does wait ends, and is seen.
TEST_F(MovieDrivers, APipeNamedLikeAMovieIsRefusedUnopened) {
    AlertRecorder alerts;
    test::PipeWriter pipe({folder.hostPath("pipe.webm")}, "not a movie");
    ASSERT_TRUE(pipe.made());
    EXPECT_FALSE(xmoProbeMovie(folder.ref("pipe.webm")));
    EXPECT_FALSE(pipe.stop());
}

TEST_F(MovieDrivers, SeeksPlaysToAFrameStepsAndPlaysBackwardsToTheFrameAsked) {
    for (const auto& [container, name] :
         {std::pair(MovieContainer::WebM, "play.webm"), std::pair(MovieContainer::Mp4, "play.mp4")}) {
        SCOPED_TRACE(name);
        seekPlayAndStep(movie(name, {.container = container, .frames = 20, .withSound = true}));
    }
}

void MovieDrivers::seekPlayAndStep(const FileRef& file) {
    std::unique_ptr<DriverMovie> driver = load(file);
    ASSERT_TRUE(driver);
    EXPECT_EQ(driver->frameCount(), 20);
    EXPECT_EQ(shownFrame(*driver), 0);

    ASSERT_EQ(driver->send(XMO_GO_TO_FRAME, 7), XMO_OK);
    EXPECT_EQ(driver->currentFrame(), 7);
    EXPECT_EQ(shownFrame(*driver), 7);

    ASSERT_EQ(driver->send(XMO_SOUND, 0), XMO_OK);
    const double fast = 40.0;
    driver->sendRecord(XMO_RATE, fast);
    XmoPlayTo forwards{.frame = 15, .forwards = 1};
    ASSERT_EQ(driver->sendRecord(XMO_PLAY_TO, forwards), XMO_OK);
    EXPECT_EQ(driver->send(XMO_HAS_ENDED), 0);
    ASSERT_TRUE(waitForEnd(*driver));
    EXPECT_EQ(driver->currentFrame(), 15);
    EXPECT_EQ(shownFrame(*driver), 15);

    ASSERT_EQ(driver->send(XMO_STEP, 1), XMO_OK);
    EXPECT_EQ(shownFrame(*driver), 16);

    XmoPlayTo backwards{.frame = 11, .forwards = 0};
    ASSERT_EQ(driver->sendRecord(XMO_PLAY_TO, backwards), XMO_OK);
    ASSERT_TRUE(waitForEnd(*driver));
    EXPECT_EQ(driver->currentFrame(), 11);
    EXPECT_EQ(shownFrame(*driver), 11);

    // A movie stopped while it plays shows the frame it is sent to.
    XmoPlayTo toEnd{.frame = 19, .forwards = 1};
    const double slow = 10.0;
    driver->sendRecord(XMO_RATE, slow);
    ASSERT_EQ(driver->send(XMO_GO_TO_FRAME, 0), XMO_OK);
    ASSERT_EQ(driver->sendRecord(XMO_PLAY_TO, toEnd), XMO_OK);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(driver->send(XMO_STOP, 0), XMO_OK);
    ASSERT_EQ(driver->send(XMO_GO_TO_FRAME, 5), XMO_OK);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(driver->currentFrame(), 5);
    EXPECT_EQ(shownFrame(*driver), 5);

    // Past the last frame a step fails and a seek stays on the last.
    ASSERT_EQ(driver->send(XMO_GO_TO_FRAME, 40), XMO_OK);
    EXPECT_EQ(driver->currentFrame(), 19);
    EXPECT_NE(driver->send(XMO_STEP, 1), XMO_OK);
}

// A movie that goes round is sent to its start frame and played to its end each round: the start frame is
// shown for its own time, not passed over at once.
TEST_F(MovieDrivers, PlayingFromAFrameGoneToShowsThatFrameForItsTimeFirst) {
    std::unique_ptr<DriverMovie> driver = load(movie("round.webm", {.framesPerSecond = 5, .frames = 4}));
    ASSERT_TRUE(driver);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(driver->send(XMO_GO_TO_FRAME, 0), XMO_OK);
        XmoPlayTo toEnd{.frame = 3, .forwards = 1};
        ASSERT_EQ(driver->sendRecord(XMO_PLAY_TO, toEnd), XMO_OK);
        // The next frame is due a fifth of a second later.
        const auto started = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - started < std::chrono::milliseconds(120)) {
            ASSERT_EQ(driver->currentFrame(), 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(waitForEnd(*driver));
        EXPECT_EQ(driver->currentFrame(), 3);
    }
}

// Sent back to its start after a play that ended part way, a movie played to its end goes past that place.
TEST_F(MovieDrivers, PlayingToTheEndFromAFrameGoneToGoesPastWhereAnEarlierPlayEnded) {
    std::unique_ptr<DriverMovie> driver = load(movie("again.webm", {.frames = 6, .withSound = false}));
    ASSERT_TRUE(driver);
    XmoPlayTo partWay{.frame = 2, .forwards = 1};
    ASSERT_EQ(driver->sendRecord(XMO_PLAY_TO, partWay), XMO_OK);
    ASSERT_TRUE(waitForEnd(*driver));
    EXPECT_EQ(driver->currentFrame(), 2);
    ASSERT_EQ(driver->send(XMO_GO_TO_FRAME, 0), XMO_OK);
    XmoPlayTo toEnd{.frame = 5, .forwards = 1};
    ASSERT_EQ(driver->sendRecord(XMO_PLAY_TO, toEnd), XMO_OK);
    ASSERT_TRUE(waitForEnd(*driver));
    EXPECT_EQ(driver->currentFrame(), 5);
    EXPECT_EQ(shownFrame(*driver), 5);
}

// A movie cut short part way through its frames ends after the last frame it holds, and its end is told, so
// that a presentation that waits for it goes on; it is not said to play for good.
TEST_F(MovieDrivers, AMovieCutShortEndsWhereItsFramesStop) {
    static std::atomic<int> told = 0;
    const XmoEventCallback tell = [](int32_t, int32_t) noexcept {
        ++told;
        return 0;
    };
    movie("cut.webm", {.frames = 40, .withSound = false});
    std::filesystem::resize_file(folder.hostPath("cut.webm"), 700);
    // Played as the presentation plays it, which is told of the end, and as a preview, which asks for it.
    for (const bool telling : {true, false}) {
        SCOPED_TRACE(telling);
        std::unique_ptr<DriverMovie> driver = DriverMovie::open(
            folder.ref("cut.webm"), XmoOpen{.icon = 7, .callback = telling ? tell : nullptr});
        ASSERT_TRUE(driver && driver->load(folder.ref("cut.webm")));
        ASSERT_EQ(driver->send(XMO_GO_TO_FRAME, 0), XMO_OK);
        XmoPlayTo toEnd{.frame = 39, .forwards = 1};
        ASSERT_EQ(driver->sendRecord(XMO_PLAY_TO, toEnd), XMO_OK);
        // The presentation asks again only once it is told of something.
        ASSERT_TRUE(test::waitUntil(
            [&] { return (!telling || told.exchange(0) > 0) && driver->send(XMO_HAS_ENDED) != 0; }));
        EXPECT_GT(driver->currentFrame(), 0);
        EXPECT_LT(driver->currentFrame(), 39);
        EXPECT_EQ(shownFrame(*driver), driver->currentFrame());
    }
}

TEST_F(MovieDrivers, OurDriverWritesAPartOfTheFrameWhereTheHostSaysAndNothingBeside) {
    for (const auto& [container, name] :
         {std::pair(MovieContainer::WebM, "part.webm"), std::pair(MovieContainer::Avi, "part.avi")}) {
        SCOPED_TRACE(name);
        std::unique_ptr<DriverMovie> driver = load(movie(name, {.container = container, .withSound = false}));
        ASSERT_TRUE(driver);
        ASSERT_EQ(driver->send(XMO_GO_TO_FRAME, 6), XMO_OK);
        const Bitmap picture = driver->picture();
        ASSERT_TRUE(picture);
        constexpr Pixel kUntouched = 0x12345678;
        for (const Rect part :
             {Rect{0, 0, 64, 48}, Rect{1, 1, 64, 48}, Rect{3, 2, 20, 9}, Rect{63, 47, 64, 48}}) {
            SCOPED_TRACE(part.left * 100 + part.top);
            // The part goes to where it lies in a target as large as the frame.
            std::vector<Pixel> target(64 * 48, kUntouched);
            EXPECT_EQ(driver->pictureInto(part, target.data() + part.top * 64 + part.left, 64),
                      (Size{64, 48}));
            for (int y = 0; y < 48; ++y) {
                for (int x = 0; x < 64; ++x) {
                    const Pixel expected = part.contains(Point{x, y}) ? picture.row(y)[x] : kUntouched;
                    ASSERT_EQ(target[size_t(y * 64 + x)], expected) << x << "," << y;
                }
            }
        }
        std::vector<Pixel> target(64 * 48, kUntouched);
        EXPECT_EQ(driver->pictureInto({60, 40, 70, 48}, target.data(), 64), std::nullopt);
        EXPECT_EQ(std::ranges::count(target, kUntouched), 64 * 48);
    }
}

TEST_F(MovieDrivers, AHeldFrameIsWrittenAlikeAfterTheMovieMovesOnAndCloses) {
    std::unique_ptr<DriverMovie> driver = load(movie("held.webm", {.withSound = false}));
    ASSERT_TRUE(driver);
    ASSERT_EQ(driver->send(XMO_GO_TO_FRAME, 6), XMO_OK);
    const Bitmap picture = driver->picture().clone();
    const std::shared_ptr<const HeldMovieFrame> held = driver->holdFrame();
    ASSERT_TRUE(picture && held);
    EXPECT_EQ(held->size(), picture.size());
    const auto writesTheFrame = [&] {
        const Rect part{3, 2, 20, 9};
        std::vector<Pixel> target(size_t(part.width() * part.height()));
        if (!held->write(part, target.data(), part.width())) return false;
        for (int y = part.top; y < part.bottom; ++y) {
            for (int x = part.left; x < part.right; ++x) {
                if (target[size_t((y - part.top) * part.width() + x - part.left)] != picture.row(y)[x])
                    return false;
            }
        }
        return true;
    };
    EXPECT_TRUE(writesTheFrame());
    ASSERT_EQ(driver->send(XMO_GO_TO_FRAME, 1), XMO_OK);
    EXPECT_EQ(shownFrame(*driver), 1);
    EXPECT_TRUE(writesTheFrame());
    std::vector<Pixel> outside(4);
    EXPECT_FALSE(held->write({62, 46, 66, 47}, outside.data(), 4));
    driver.reset();
    EXPECT_TRUE(writesTheFrame());
}

TEST_F(MovieDrivers, PlayingOnAfterAStopLeavesTheMediaLibraryNothingToComplainOf) {
    const test::MediaComplaints complaints;
    {
        std::unique_ptr<DriverMovie> driver = load(movie("again.webm", {.frames = 30, .withSound = false}));
        ASSERT_TRUE(driver);
        // The frame shown is kept while the movie stops and plays on, as a paused run does.
        for (const int32_t target : {10, 20, 29}) {
            XmoPlayTo forwards{.frame = target, .forwards = 1};
            ASSERT_EQ(driver->sendRecord(XMO_PLAY_TO, forwards), XMO_OK);
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            EXPECT_GE(shownFrame(*driver), 0);
            ASSERT_EQ(driver->send(XMO_STOP, 0), XMO_OK);
            EXPECT_GE(shownFrame(*driver), 0);
        }
        ASSERT_TRUE(waitForEnd(*driver));
    }
    EXPECT_EQ(complaints.count(), 0);
}

TEST_F(MovieDrivers, MoviesOfOneKindShareTheLoadedDriver) {
    const FileRef file = movie("shared.webm", {.frames = 4, .withSound = false});
    std::unique_ptr<DriverMovie> first = load(file);
    std::unique_ptr<DriverMovie> second = load(file);
    ASSERT_TRUE(first && second);
    const size_t kind = first->kindIndex();
    EXPECT_EQ(xmoDriverUsers(kind), 2);
    EXPECT_TRUE(first->close());
    first.reset();
    EXPECT_EQ(xmoDriverUsers(kind), 1);

    // When the table is built anew, as for another module folder, the open movie keeps the driver it has
    // and is no user of the new table's.
    xmoShutdown();
    std::unique_ptr<DriverMovie> third = load(file);
    ASSERT_TRUE(third);
    EXPECT_EQ(xmoDriverUsers(kind), 1);
    EXPECT_EQ(second->send(XMO_GO_TO_FRAME, 2), XMO_OK);
    EXPECT_EQ(shownFrame(*second), 2);
    second.reset();
    EXPECT_EQ(xmoDriverUsers(kind), 1);
    EXPECT_EQ(shownFrame(*third), 0);
    third.reset();
    EXPECT_EQ(xmoDriverUsers(kind), 0);
}

// A driver's picture is read as far as its stride says its rows lie, and only where its memory can be read:
// one whose rows run into memory that cannot be, or start there, is no picture.
TEST(MovieDriverPictures, AreReadOnlyWhereTheDriversMemoryCanBe) {
    const GuardedPages pages(2);
    ASSERT_TRUE(pages.made() && pages.protect(1, PROT_NONE));
    // Two rows of two pixels, four apart, the second ending with the readable page.
    auto* first = reinterpret_cast<uint32_t*>(pages.endOf(0, 6 * sizeof(uint32_t)));
    first[0] = 0x112233;
    first[1] = 0x445566;
    first[4] = 0x778899;
    first[5] = 0xAABBCC;
    const Bitmap two = xmoSurfaceBitmap({.pixels = first, .width = 2, .height = 2, .stride = 4});
    ASSERT_TRUE(two);
    EXPECT_EQ(two.colorAt({1, 0}).toHex(), 0x445566u);
    EXPECT_EQ(two.colorAt({0, 1}).toHex(), 0x778899u);
    EXPECT_EQ(two.row(1)[1], 0xFFAABBCCu);

    const struct {
        const uint32_t* pixels;
        int32_t width, height, stride;
    } unreadable[] = {{first, 2, 3, 4},        // the third row lies in the page that cannot be read
                      {first, 3, 2, 4},        // the second row runs into it
                      {first, 2, 2, 1 << 28},  // the stride leads far away
                      {pages.pageAs<uint32_t>(1), 1, 1, 1},  // it starts there
                      {first, 1 << 20, 1 << 20, 1 << 20}};   // more than any picture holds
    for (const auto& surface : unreadable) {
        EXPECT_FALSE(xmoSurfaceBitmap({.pixels = surface.pixels,
                                       .width = surface.width,
                                       .height = surface.height,
                                       .stride = surface.stride}))
            << surface.width << " " << surface.height << " " << surface.stride;
    }
}

}  // namespace
}  // namespace loom
