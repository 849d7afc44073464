#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

#include "core/files/fs_file.h"
#include "core/memory.h"
#include "core/text/quoting.h"
#include "core/text/strings.h"
#include "dialogs/import/movie_import.h"
#include "engine/executors/movie_icon.h"
#include "engine/motion/object_motion.h"
#include "engine/objects/movie_object.h"
#include "engine/objects/object_erasing.h"
#include "engine/objects/runtime_object.h"
#include "engine/presentation/authoring_aids.h"
#include "engine/responses/response_options.h"
#include "engine/run/run.h"
#include "engine/run/session.h"
#include "engine/sound/sound_playback.h"
#include "engine/state/runtime_tasks.h"
#include "engine/tracking/stored_expression.h"
#include "graphics/movies/frame_movie.h"
#include "lang/compiler/compiler.h"
#include "media/movies/kept_movies.h"
#include "media/movies/movie_drivers.h"
#include "media/movies/movie_icons.h"
#include "media/movies/movie_preview.h"
#include "media/sound/stored_sound.h"
#include "storage/icons/file_selectors.h"
#include "storage/icons/icon_copy.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/selectors.h"
#include "storage/slots/file_slot.h"
#include "support/alert_recorder.h"
#include "support/answering_movie.h"
#include "support/capable_driver.h"
#include "support/fixture_modules.h"
#include "support/movie_sound.h"
#include "support/movie_writer.h"
#include "support/presentation_test.h"
#include "support/sound_writer.h"
#include "support/temp_folder.h"
#include "support/test_screen.h"
#include "toolkit/windows/registry.h"
#include "toolkit/windows/window_types.h"

namespace loom {
namespace {

constexpr Point kMoviePlace{20, 30};

class MovieIcon : public PresentationTest {
protected:
    /// A Movie icon of a driver movie of eight frames that the presentation shows at `kMoviePlace`.
    /// A movie of the capable test driver, whose file only has to be there; none when it cannot be brought
    /// in.
    IconId addCapableMovie(const std::string& name = "c.cmv") {
        static_cast<void>(folder.write(name));
        const IconId icon = TestCourse::add(IconType::Movie, "Capable");
        if (movImportIntoIcon(icon, {.file = folder.ref(name)}).result != MovieImportResult::Done) return {};
        EXPECT_EQ(iconPropSetPoint(icon, PropertyTag::DisplayPosition, kMoviePlace), Error::None);
        return icon;
    }

    IconId addMovie(std::string_view name, std::string_view title = "Movie", bool withSound = false) {
        const test::MovieSpec spec{
            .container = name.ends_with(".mp4") ? test::MovieContainer::Mp4 : test::MovieContainer::WebM,
            .framesPerSecond = 20,
            .frames = 8,
            .withSound = withSound};
        EXPECT_TRUE(test::writeMovie(folder.hostPath(name), spec));
        const std::optional<MovieProbe> probe = xmoProbeMovie(folder.ref(name));
        EXPECT_TRUE(probe);
        const IconId icon = TestCourse::add(IconType::Movie, title);
        EXPECT_EQ(iconPropSet(icon, PropertyTag::ExternalMovie, probe->header.encode()), Error::None);
        EXPECT_EQ(exStoreExpression(icon, PropertyTag::MediaFile, strQuote(folder.path(name))), Error::None);
        EXPECT_EQ(iconPropSetPoint(icon, PropertyTag::DisplayPosition, kMoviePlace), Error::None);
        return icon;
    }

    /// A movie that plays over and over, beside the flow or holding it as `timing` says.
    IconId addRepeatingMovie(Concurrency timing, std::string_view name = "m.webm",
                             std::string_view title = "Movie") {
        const IconId movie = addMovie(name, title);
        iconSetInfo(movie, sel::kMoviePlay, MoviePlay::Repeatedly);
        iconSetInfo(movie, sel::kMovieConcurrency, timing);
        return movie;
    }

    static MovieObject* shownMovie(IconId icon) { return dynamic_cast<MovieObject*>(exFindObject(icon)); }

    /// Lets the piece run, on the real clock too, since the movie plays in real time.
    void runUntil(const std::function<bool()>& done) {
        for (int tries = 0; tries < 200 && !done(); ++tries) {
            play("wait 50");
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    void TearDown() override { xmoShutdown(); }

    TempFolder folder;
};

TEST_F(MovieIcon, ADriverMoviePlaysInThePresentationWindowAndTheFlowWaitsForIt) {
    const IconId movie = addMovie("m.webm");
    iconSetInfo(movie, sel::kMoviePlay, MoviePlay::FixedNumberOfTimes);
    iconSetInfo(movie, sel::kMovieConcurrency, Concurrency::WaitUntilDone);
    EXPECT_EQ(exStoreExpression(movie, PropertyTag::MovieTimes, "2"), Error::None);
    const IconId after = addDisplay("After", {colorBox(Rect{100, 100, 120, 120}, kRed)});
    play("restart");

    ASSERT_TRUE(shownMovie(movie));
    EXPECT_FALSE(exFindObject(after));
    runUntil([&] { return shownMovie(movie)->isFinished(); });
    ASSERT_TRUE(shownMovie(movie)->isFinished());
    EXPECT_EQ(shownMovie(movie)->timesPlayed(), 2);
    play("wait 100");
    EXPECT_TRUE(exFindObject(after));
    // The last frame stays, the size of the movie, where the author put it.
    const Point middle = kMoviePlace + Point{32, 24};
    EXPECT_EQ(test::movieFrameOf(colorAt(middle).toHex()), 7);
    EXPECT_EQ(shownMovie(movie)->bounds(), (Rect{20, 30, 84, 78}));
}

// A size that a damaged course keeps turned over, or without width or height, gives way to the movie's own,
// as no size at all does, so that the movie is seen where the author put it.
TEST_F(MovieIcon, AStoredSizeThatIsEmptyGivesWayToTheMoviesOwn) {
    const IconId movie = addMovie("m.webm");
    for (const Size stored : {Size{-5, -7}, Size{-32768, 40}, Size{64, 0}}) {
        SCOPED_TRACE(std::to_string(stored.width) + "x" + std::to_string(stored.height));
        std::optional<DriverMovieHeader> header =
            DriverMovieHeader::decode(iconPropView(movie, PropertyTag::ExternalMovie));
        ASSERT_TRUE(header);
        header->width = int16_t(stored.width);
        header->height = int16_t(stored.height);
        ASSERT_EQ(iconPropSet(movie, PropertyTag::ExternalMovie, header->encode()), Error::None);
        play("restart\nwait 100");
        ASSERT_TRUE(shownMovie(movie));
        EXPECT_EQ(shownMovie(movie)->bounds(), (Rect{20, 30, 84, 78}));
    }
}

// A damaged course whose stored movie counts its frames below none gives scripts no length below none.
TEST_F(MovieIcon, AStoredMovieThatCountsItsFramesBelowNoneHasNoLengthBeforeItIsShown) {
    const IconId driven = TestCourse::add(IconType::Movie, "Driven");
    const DriverMovieHeader header{.frameCount = -7, .framesPerSecond = 10, .width = 32, .height = 24};
    ASSERT_EQ(iconPropSet(driven, PropertyTag::ExternalMovie, header.encode()), Error::None);
    const IconId kept = TestCourse::add(IconType::Movie, "Kept");
    const FrameMovieProperty frames{.frameCount = INT32_MIN, .width = 32, .height = 24};
    ASSERT_EQ(iconPropSet(kept, PropertyTag::InternalMovie, frames.encode()), Error::None);
    EXPECT_EQ(valueOf("eval MediaLength@\"Driven\""), "0");
    EXPECT_EQ(valueOf("eval MediaLength@\"Kept\""), "0");
}

// A linked icon plays its library icon's movie, and scripts read its length before it is shown.
TEST_F(MovieIcon, ALinkedIconPlaysItsLibraryIconsDriverMovie) {
    const IconId stored = addMovie("m.webm", "Shared");
    const LibraryIndex library = TestCourse::addLibraryAt(folder.ref("shared.a6l"));
    const IconId shared = TestCourse::addTo(libraryRoot(fileKey(library)), IconType::Movie, "Shared");
    for (const PropertyTag tag : {PropertyTag::ExternalMovie, PropertyTag::MediaFile})
        ASSERT_EQ(iconPropSet(shared, tag, iconPropGet(stored, tag)), Error::None);
    iconDelete(stored);
    const IconId linked = TestCourse::addLinked(shared);
    iconSetInfo(linked, sel::kMoviePlay, MoviePlay::FixedNumberOfTimes);
    iconSetInfo(linked, sel::kMovieConcurrency, Concurrency::WaitUntilDone);
    ASSERT_EQ(iconPropSetPoint(linked, PropertyTag::DisplayPosition, kMoviePlace), Error::None);
    EXPECT_EQ(valueOf("eval MediaLength@\"Shared\""), "8");

    play("restart");
    ASSERT_TRUE(shownMovie(linked));
    runUntil([&] { return shownMovie(linked)->isFinished(); });
    ASSERT_TRUE(shownMovie(linked)->isFinished());
    EXPECT_EQ(test::movieFrameOf(colorAt(kMoviePlace + Point{32, 24}).toHex()), 7);
}

TEST_F(MovieIcon, AScriptThatWaitsForTheEndOfAMovieThatIsErasedWaitsNoLonger) {
    const IconId movie = addRepeatingMovie(Concurrency::Concurrent);
    play("restart\nwait 100");
    ASSERT_TRUE(shownMovie(movie));
    exSyncSet(SyncMode::Completion, movie);
    exObjectErase(movie);
    EXPECT_EQ(exSyncMode(), SyncMode::None);
}

TEST_F(MovieIcon, AScriptThatWaitsForAMovieThatCannotBeShownWaitsNoLonger) {
    const IconId movie = addMovie("gone.webm");
    ASSERT_TRUE(std::filesystem::remove(folder.hostPath("gone.webm")));
    play("choose\nrestart\nwait 100");
    EXPECT_FALSE(shownMovie(movie));
    exSyncSet(SyncMode::Start, movie);
    play("choose\neval DisplayIcon(IconID@\"Movie\")\nwait 100");
    EXPECT_FALSE(shownMovie(movie));
    EXPECT_EQ(exSyncMode(), SyncMode::None);
}

TEST_F(MovieIcon, ItsOwnCalculationSetsTheLayerItIsShownIn) {
    const IconId movie = addMovie("m.webm");
    const auto code = exprCompileCalculation(movie, "LayerDisplay(7)");
    ASSERT_TRUE(code);
    ASSERT_EQ(iconPropSet(movie, PropertyTag::Calculation, code->bytes()), Error::None);
    iconSetInfo(movie, sel::kHasCalculation, true);
    play("restart\nwait 100");
    ASSERT_TRUE(shownMovie(movie));
    EXPECT_EQ(exTrailer(*shownMovie(movie))->layer, 7);
}

// A movie whose file its own calculation names is not taken for one without a movie before that has run: the
// run plays it, and opens no editor of the icon.
TEST_F(MovieIcon, ItsOwnCalculationNamesItsFileBeforeTheRunLooksForIt) {
    const IconId movie = addMovie("m.webm");
    play("var film");
    ASSERT_EQ(exStoreExpression(movie, PropertyTag::MediaFile, "film"), Error::None);
    const auto code = exprCompileCalculation(movie, "film := " + strQuote(folder.path("m.webm")));
    ASSERT_TRUE(code);
    ASSERT_EQ(iconPropSet(movie, PropertyTag::Calculation, code->bytes()), Error::None);
    iconSetInfo(movie, sel::kHasCalculation, true);
    play("restart\nwait 100");
    EXPECT_TRUE(shownMovie(movie));
    EXPECT_FALSE(wndFindByTypeId(windTypeForIconOpen(movie), movie.bits()));
    EXPECT_FALSE(exIsPaused());
}

TEST_F(MovieIcon, WithAudioOnItPlaysItsOwnSoundInPlaceOfThePiecesAndWithAudioOffIsSilent) {
    test::MovieSoundCapture sound;
    for (const bool audio : {true, false}) {
        SCOPED_TRACE(audio);
        play("new\nbuild\n  sound Beep timing=concurrent plays=fixed count=1000\n.");
        const Result<StoredSound> beep =
            storedSoundFromFile(test::wavFile(8000, 1, std::vector<int16_t>(8000, 0)));
        ASSERT_TRUE(beep);
        ASSERT_EQ(iconStoreSound(iconFindByTitle(kCourseFile, "Beep"), *beep), Error::None);
        const IconId movie = addMovie(audio ? "loud.webm" : "quiet.webm", "Movie", true);
        iconSetInfo(movie, sel::kMovieAudio, audio);
        iconSetInfo(movie, sel::kMoviePlay, MoviePlay::FixedNumberOfTimes);
        iconSetInfo(movie, sel::kMovieConcurrency, Concurrency::WaitUntilDone);
        sound.reset();
        play("restart\nwait 50");
        ASSERT_TRUE(shownMovie(movie));
        EXPECT_EQ(exSoundIsPlaying(), !audio);
        runUntil([&] { return shownMovie(movie)->isFinished(); });
        // The sine of the movie reaches the sound output, or only silence does.
        if (audio) {
            EXPECT_GT(sound.samples(), 0);
            EXPECT_GT(sound.loudest(), 1000);
        } else {
            EXPECT_LT(sound.loudest(), 100);
        }
        play("menu Control/Stop");
    }
}

TEST_F(MovieIcon, AMovieOnTheScreenKeepsItsDriverWhenTheModuleFolderChanges) {
    // A driver that nothing else loads, so that it is gone from memory once unloaded.
    std::optional<FixtureModules> modules(std::in_place,
                                          std::initializer_list<std::string_view>{"capable.xmo"});
    xmoShutdown();
    const IconId movie = addCapableMovie();
    ASSERT_TRUE(movie);
    play("restart\nwait 100");
    ASSERT_TRUE(shownMovie(movie));

    // The drivers of the old folder are forgotten; the movie still plays, and closes, through its own.
    modules.reset();
    xmoShutdown();
    play("wait 100");
    EXPECT_EQ(shownMovie(movie)->frameCount(), 6);
    play("close\nnew");
    EXPECT_FALSE(exFindObject(movie));
}

TEST_F(MovieIcon, ItsDriverIsToldWhereTheMovieIsShownWhereItMovesAndWhenItGoes) {
    const CapableDriver driver;
    ASSERT_TRUE(driver.library);
    const auto log = [&] { return driver.log(); };
    const IconId movie = addCapableMovie();
    ASSERT_TRUE(movie);
    // The header asks for the movie's option to be applied. The presentation's menu bar lies above the movie.
    std::optional<DriverMovieHeader> header =
        DriverMovieHeader::decode(iconPropView(movie, PropertyTag::ExternalMovie));
    ASSERT_TRUE(header);
    header->options = DriverMovieHeader::kApplyOption;
    ASSERT_EQ(iconPropSet(movie, PropertyTag::ExternalMovie, header->encode()), Error::None);

    driver.reset();
    play("restart\nwait 100");
    ASSERT_TRUE(shownMovie(movie));
    EXPECT_NE(log().find("open in a window\napply option 0\n"), std::string::npos) << log();
    EXPECT_NE(log().find("place 20 54 60 84 in a window\nactivate 1\n"), std::string::npos) << log();
    // It is drawn in the coordinates of the presentation, not of the window.
    EXPECT_EQ(driver.lastDraw(), "draw 20 30 60 60 in a context");
    ASSERT_TRUE(exMoveObject(movie, ObjectNumber::Content, Point{100, 100}));
    EXPECT_NE(log().find("place 80 109 120 139 in a window\n"), std::string::npos) << log();
    // The driver is asked for each frame once, where it is drawn then.
    play("eval MediaPause(IconID@\"Capable\", 1)\neval MediaSeek(IconID@\"Capable\", 2)\nwait 50");
    EXPECT_EQ(driver.lastDraw(), "draw 80 85 120 115 in a context");
    exObjectErase(movie);
    play("wait 50");
    EXPECT_NE(log().find("place 0 0 0 0\nactivate 0\n"), std::string::npos) << log();
    play("close\nnew");
}

// A driver that places its movie itself is not told where it shows, but is stopped and detached as it goes,
// also when a script keeps it open for later.
TEST_F(MovieIcon, AMovieThatPlacesItselfIsStoppedAndDetachedAsItGoes) {
    const CapableDriver driver;
    ASSERT_TRUE(driver.library);
    const IconId movie = addCapableMovie("ownplace.cmv");
    ASSERT_TRUE(movie);
    driver.reset();
    play("restart\nwait 100\neval Preload(IconID@\"Capable\")");
    ASSERT_TRUE(shownMovie(movie));
    EXPECT_EQ(driver.log().find("place "), std::string::npos) << driver.log();
    driver.reset();
    exObjectErase(movie);
    play("wait 50");
    EXPECT_TRUE(xmoIsIconMovieKept(movie));
    EXPECT_NE(driver.log().find("stop 0\nplace 0 0 0 0\nactivate 0\n"), std::string::npos) << driver.log();
    play("close\nnew");
}

TEST_F(MovieIcon, OnlyTheFirstMovieShownWithItsOwnPaletteRealisesItInTheForeground) {
    const CapableDriver driver;
    ASSERT_TRUE(driver.library);
    const IconId first = addCapableMovie();
    const IconId second = addCapableMovie();
    ASSERT_TRUE(first && second);
    for (const IconId movie : {first, second}) {
        iconSetInfo(movie, sel::kMoviePalette, true);
        iconSetInfo(movie, sel::kMovieConcurrency, Concurrency::Concurrent);
    }
    driver.reset();
    play("restart\nwait 100");
    ASSERT_TRUE(shownMovie(first) && shownMovie(second));
    const std::string log = driver.log();
    const size_t foreground = log.find("palette 1\n");
    EXPECT_NE(foreground, std::string::npos) << log;
    EXPECT_NE(log.find("palette 0\n", foreground), std::string::npos) << log;
    // Once the movies have gone, the next one takes the palette again.
    play("close\nnew");
    EXPECT_TRUE(xmoTakePaletteForce());
    xmoReleasePaletteForce();
}

// A range of one frame is shown and done with at once, also when it is to play repeatedly, and the flow goes
// on.
// A range of one frame, or a movie that is to play no times, shows its start frame and is done at once.
TEST_F(MovieIcon, ARangeOfOneFrameNoPlaysOrAConditionThatHoldsIsDoneAtOnceOnTheStartFrame) {
    const CapableDriver driver;
    ASSERT_TRUE(driver.library);
    const IconId movie = addCapableMovie();
    ASSERT_TRUE(movie);
    iconSetInfo(movie, sel::kMovieConcurrency, Concurrency::WaitUntilDone);
    EXPECT_EQ(exStoreExpression(movie, PropertyTag::MovieStartFrame, "4"), Error::None);
    EXPECT_EQ(exStoreExpression(movie, PropertyTag::MovieTimes, "0"), Error::None);
    EXPECT_EQ(exStoreExpression(movie, PropertyTag::MovieUntil, "1"), Error::None);
    const IconId after = addDisplay("After", {colorBox(Rect{100, 100, 120, 120}, kRed)});
    for (const auto& [how, endFrame] : {std::pair{MoviePlay::Repeatedly, "4"},
                                        {MoviePlay::FixedNumberOfTimes, "8"},
                                        {MoviePlay::UntilTrue, "8"}}) {
        SCOPED_TRACE(endFrame);
        iconSetInfo(movie, sel::kMoviePlay, how);
        EXPECT_EQ(exStoreExpression(movie, PropertyTag::MovieEndFrame, endFrame), Error::None);
        play("restart\nwait 100");
        ASSERT_TRUE(shownMovie(movie));
        EXPECT_TRUE(shownMovie(movie)->isFinished());
        EXPECT_EQ(shownMovie(movie)->currentFrame(), 3);
        EXPECT_TRUE(exFindObject(after));
    }
    play("close\nnew");
}

// The capable driver takes mouse and key events: they reach it in the client coordinates of the window it
// was placed in, and the left press that it takes asks for the keyboard focus, which brings it the keys.
TEST_F(MovieIcon, ADriverThatTakesEventsGetsThemWhereItIsPlacedAndTheKeysOnceItAsksForTheFocus) {
    const CapableDriver driver;
    ASSERT_TRUE(driver.library);
    // Only the events, without the plays that go on meanwhile.
    const auto log = [&] {
        const std::string all = driver.log();
        std::string events;
        for (const std::string_view line : strSplit(all, '\n'))
            if (!line.empty() && !line.starts_with("play to")) events.append(line).append("\n");
        return events;
    };
    const IconId movie = addCapableMovie();
    ASSERT_TRUE(movie);
    iconSetInfo(movie, sel::kMovieConcurrency, Concurrency::Concurrent);
    play("build\n  wait Hold click\n.");
    play("restart\nwait 100");
    ASSERT_TRUE(shownMovie(movie));
    // Keys typed before the movie has the focus are not its.
    driver.reset();
    play("type x\nwait 50");
    EXPECT_EQ(log().find("key down"), std::string::npos) << log();

    // The movie lies at (20, 54) to (60, 84) of the window's client area, below the menu bar.
    play("move 30 64\nwait 20\nrightclick 35 70\nwait 20\nclick 30 64\nwait 50\ntype a\nwait 50");
    EXPECT_NE(log().find("move 30 64\n"), std::string::npos) << log();
    EXPECT_NE(log().find("right down 35 70\n"), std::string::npos) << log();
    EXPECT_NE(log().find("down 30 64\nfocus 1\nup 30 64\nkey down 61\ncharacter 61\nkey up 61\n"),
              std::string::npos)
        << log();
    // A press that it did not take brings it no release; a press elsewhere reaches it not at all.
    EXPECT_EQ(log().find("right up"), std::string::npos) << log();
    // What an input method commits it takes whole, and it is not typed as well.
    driver.reset();
    sendMessage(Message::withText(screenWindow(), Msg::ImeComposition, "\xE9t\xE9"));
    play("wait 50");
    EXPECT_EQ(log(), "window message 10f \xE9t\xE9\n");
    driver.reset();
    play("click 200 200\nwait 20");
    EXPECT_EQ(log().find("down"), std::string::npos) << log();
    play("close\nnew");
}

// Under the capable driver's controller, 12 pixels below the picture, the learner plays the movie: Controller
// Play starts it once and Controller Pause leaves it at its start frame, and neither ends by itself. While
// the author edits the paused piece the driver shows its controller.
TEST_F(MovieIcon, UnderItsDriversControllerTheMovieIsLeftToTheLearner) {
    const CapableDriver driver;
    ASSERT_TRUE(driver.library);
    const IconId movie = addCapableMovie();
    ASSERT_TRUE(movie);
    iconSetInfo(movie, sel::kMovieConcurrency, Concurrency::Concurrent);
    EXPECT_EQ(exStoreExpression(movie, PropertyTag::MovieStartFrame, "3"), Error::None);
    play("build\n  wait Hold click\n.");
    const auto count = [&](std::string_view line) {
        const std::string log = driver.log();
        return std::ranges::count(strSplit(log, '\n'), line);
    };
    for (const auto& [value, mode, plays] : {std::tuple{MoviePlay::ControllerPlay, "controller 2", 1},
                                             std::tuple{MoviePlay::ControllerPause, "controller 1", 0}}) {
        SCOPED_TRACE(mode);
        iconSetInfo(movie, sel::kMoviePlay, value);
        driver.reset();
        play("restart\nwait 300");
        ASSERT_TRUE(shownMovie(movie));
        EXPECT_EQ(shownMovie(movie)->bounds(), (Rect{20, 30, 60, 72}));
        EXPECT_EQ(count(mode), 1) << driver.log();
        EXPECT_EQ(count("place 20 54 60 96 in a window"), 1) << driver.log();
        EXPECT_EQ(count("play to 5"), plays) << driver.log();
        EXPECT_FALSE(shownMovie(movie)->isFinished());
        EXPECT_EQ(shownMovie(movie)->currentFrame(), plays ? 5 : 2);

        driver.reset();
        play("menu Control/Pause\nwait 50\nmenu Control/Play\nwait 50");
        EXPECT_NE(driver.log().find("edit controller 1\nstop 1\n"), std::string::npos) << driver.log();
        EXPECT_NE(driver.log().find("edit controller 0\n"), std::string::npos) << driver.log();
        // The driver says the movie is not playing, so it is not played on.
        EXPECT_EQ(count("play to 5"), 0) << driver.log();
    }
    play("close\nnew");
}

// A framework's page erases what it showed when another page comes, a playing movie with the rest, unless
// the movie is kept from automatic erasing.
TEST_F(MovieIcon, APlayingMovieGoesWithItsPageUnlessItIsKeptFromErasing) {
    play("build\n  framework Book\n    map One\n    map Two\n      wait Hold click\n.");
    const IconId movie = addMovie("m.webm");
    iconUnlink(movie);
    iconLinkFirst(movie, iconFindByTitle(kCourseFile, "One"));
    iconSetInfo(movie, sel::kMovieConcurrency, Concurrency::Concurrent);
    play("restart\nwait 100");
    ASSERT_TRUE(shownMovie(movie));
    play("goto Two\nwait 100\nposition\nexpect Hold");
    EXPECT_FALSE(shownMovie(movie));

    iconSetInfo(movie, sel::kPreventErase, true);
    play("goto One\nwait 100");
    ASSERT_TRUE(shownMovie(movie));
    play("goto Two\nwait 100\nposition\nexpect Hold");
    EXPECT_TRUE(shownMovie(movie));
}

TEST_F(MovieIcon, BetweenItsFramesAPlayingMovieLeavesTheEngineAsleep) {
    const IconId movie = addMovie("m.webm");
    iconSetInfo(movie, sel::kMoviePlay, MoviePlay::FixedNumberOfTimes);
    iconSetInfo(movie, sel::kMovieConcurrency, Concurrency::WaitUntilDone);
    EXPECT_EQ(exStoreExpression(movie, PropertyTag::MovieTimes, "2"), Error::None);
    play("restart");
    ASSERT_TRUE(shownMovie(movie));
    // The driver tells of each frame and of the end, so no pass of the motion clock runs in between.
    bool slept = false;
    std::set<int32_t> frames;
    runUntil([&] {
        frames.insert(shownMovie(movie)->currentFrame());
        slept = slept || (!exTaskExists(RuntimeTaskKind::Motion, {}, 0) && !shownMovie(movie)->isFinished());
        return shownMovie(movie)->isFinished();
    });
    EXPECT_TRUE(slept);
    EXPECT_TRUE(shownMovie(movie)->isFinished());
    EXPECT_EQ(shownMovie(movie)->timesPlayed(), 2);
    EXPECT_GT(frames.size(), 4U);
    EXPECT_EQ(test::movieFrameOf(colorAt(kMoviePlace + Point{32, 24}).toHex()), 7);
}

TEST_F(MovieIcon, PausingThePieceHoldsTheMovieWhereItIs) {
    const IconId movie = addMovie("m.webm");
    iconSetInfo(movie, sel::kMoviePlay, MoviePlay::FixedNumberOfTimes);
    iconSetInfo(movie, sel::kMovieConcurrency, Concurrency::WaitUntilDone);
    play("restart\nwait 100\nmenu Control/Pause");
    const int32_t held = shownMovie(movie)->currentFrame();
    // Longer than the whole movie plays.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    play("wait 100");
    EXPECT_EQ(shownMovie(movie)->currentFrame(), held);
    play("menu Control/Play\nwait 50");
    EXPECT_FALSE(shownMovie(movie)->isFinished());
    runUntil([&] { return shownMovie(movie)->isFinished(); });
    EXPECT_EQ(shownMovie(movie)->currentFrame(), 7);
}

// The author gives the movie another size in the paused piece: its icon keeps it, and the next run shows
// it so.
TEST_F(MovieIcon, ANewSizeGivenToTheMovieIsKeptInItsHeader) {
    const IconId movie = addMovie("m.webm");
    iconSetInfo(movie, sel::kMoviePlay, MoviePlay::Repeatedly);
    play("restart\nwait 100\nmenu Control/Pause");
    ASSERT_TRUE(shownMovie(movie));
    const Rect larger = Rect::at(kMoviePlace, Size{96, 72});
    shownMovie(movie)->reshape({.rect = larger});
    shownMovie(movie)->changeEnded();
    const std::optional<DriverMovieHeader> header =
        DriverMovieHeader::decode(iconPropView(movie, PropertyTag::ExternalMovie));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->width, 96);
    EXPECT_EQ(header->height, 72);
    play("restart\nwait 100");
    ASSERT_TRUE(shownMovie(movie));
    EXPECT_EQ(shownMovie(movie)->bounds(), larger);
}

// In the paused piece the author drags the handles of the selected movie: the corner opposite the handle
// stays, the movie is shown over its new rectangle, Undo takes the change back, and no handle makes it
// smaller than the least size. The icon keeps the place and the size for the next run.
TEST_F(MovieIcon, TheAuthorResizesThePausedMovieByItsHandlesAndItsIconKeepsItsPlaceAndSize) {
    const IconId movie = addMovie("m.webm");
    iconSetInfo(movie, sel::kMoviePlay, MoviePlay::Repeatedly);
    play("restart\nwait 100\nmenu Control/Pause");
    ASSERT_TRUE(shownMovie(movie));
    const Rect home = shownMovie(movie)->bounds();
    ASSERT_EQ(home, (Rect{20, 30, 84, 78}));
    const auto client = [](Point logical) {
        const Point at = screenPointToClient(logical);
        return std::to_string(at.x) + " " + std::to_string(at.y);
    };
    const auto drag = [&](Point from, Point to) {
        play("window Presentation Window\ndrag " + client(from) + " " + client(to) + "\nwait 50");
    };
    const auto keptSize = [&] {
        const std::optional<DriverMovieHeader> header =
            DriverMovieHeader::decode(iconPropView(movie, PropertyTag::ExternalMovie));
        return header ? Size{header->width, header->height} : Size{};
    };
    play("window Presentation Window\nclick " + client(rectCenter(home)));
    ASSERT_TRUE(shownMovie(movie)->isSelected());

    drag(home.topLeft(), {4, 10});
    EXPECT_EQ(shownMovie(movie)->bounds(), (Rect{4, 10, 84, 78}));
    EXPECT_EQ(keptSize(), (Size{80, 68}));
    EXPECT_EQ(iconPropGetPoint(movie, PropertyTag::DisplayPosition), (Point{4, 10}));
    EXPECT_NE(colorAt({6, 12}), kWhite);

    play("menu Edit/Undo");
    EXPECT_EQ(shownMovie(movie)->bounds(), home);
    EXPECT_EQ(keptSize(), (Size{64, 48}));
    EXPECT_EQ(colorAt({6, 12}), kWhite);

    drag(home.bottomRight(), {0, 0});
    const Rect least = Rect::at(home.topLeft(), MovieObject::kLeastPicture);
    EXPECT_EQ(shownMovie(movie)->bounds(), least);
    EXPECT_EQ(keptSize(), MovieObject::kLeastPicture);

    play("restart\nwait 100");
    ASSERT_TRUE(shownMovie(movie));
    EXPECT_EQ(shownMovie(movie)->bounds(), least);
}

TEST_F(MovieIcon, AnImportedDriverMovieGetsItsHeaderFileAndFirstImportDefaults) {
    ASSERT_TRUE(test::writeMovie(folder.hostPath("big.webm"), {.width = 96, .height = 64, .frames = 6}));
    ASSERT_TRUE(test::writeMovie(folder.hostPath("small.webm"), {.frames = 4, .withSound = false}));
    const IconId movie = TestCourse::add(IconType::Movie, "Imported");
    MovieImported imported = movImportIntoIcon(movie, {.file = folder.ref("small.webm")});
    ASSERT_EQ(imported.result, MovieImportResult::Done);
    EXPECT_DOUBLE_EQ(imported.framesPerSecond, 10);
    std::optional<DriverMovieHeader> header =
        DriverMovieHeader::decode(iconPropView(movie, PropertyTag::ExternalMovie));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->frameCount, 4);
    EXPECT_EQ(header->framesPerSecond, 10);
    EXPECT_EQ(iconGetInfo(movie, sel::kMovieMode), MovieMode::Opaque);
    EXPECT_TRUE(iconGetInfo(movie, sel::kMovieAudio));
    EXPECT_TRUE(iconPropHas(movie, PropertyTag::MediaLinked));
    // The icon names the file from the course's folder, and finds it there.
    EXPECT_EQ(xmoGetMovieFileRef(movie).value_or(FileRef()).path, folder.path("small.webm"));

    // A second import may keep the size the icon had; the settings the author made stay.
    iconSetInfo(movie, sel::kMovieAudio, false);
    imported = movImportIntoIcon(movie, {.file = folder.ref("big.webm"), .keepSize = true});
    ASSERT_EQ(imported.result, MovieImportResult::Done);
    header = DriverMovieHeader::decode(iconPropView(movie, PropertyTag::ExternalMovie));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->frameCount, 6);
    EXPECT_EQ(header->width, 64);
    EXPECT_FALSE(iconGetInfo(movie, sel::kMovieAudio));

    ASSERT_EQ(iconPropSetPoint(movie, PropertyTag::DisplayPosition, kMoviePlace), Error::None);
    play("restart\nwait 100");
    ASSERT_TRUE(shownMovie(movie));
    EXPECT_EQ(shownMovie(movie)->bounds(), (Rect{20, 30, 84, 78}));
    play("eval MediaLength@\"Imported\"\nexpect 6");

    // A first movie plays repeatedly, unless its icon waits until it is done: such an icon keeps a play
    // that ends, as its dialog offers, so that its flow goes on.
    for (const auto& [concurrency, played] :
         {std::pair{Concurrency::Concurrent, MoviePlay::Repeatedly},
          std::pair{Concurrency::WaitUntilDone, MoviePlay::FixedNumberOfTimes}}) {
        const IconId icon = TestCourse::add(IconType::Movie, "First");
        iconSetInfo(icon, sel::kMovieConcurrency, concurrency);
        iconSetInfo(icon, sel::kMoviePlay, MoviePlay::FixedNumberOfTimes);
        ASSERT_EQ(movImportIntoIcon(icon, {.file = folder.ref("small.webm")}).result,
                  MovieImportResult::Done);
        EXPECT_EQ(iconGetInfo(icon, sel::kMoviePlay), played);
    }
}

// A file whose name the icon's file expression cannot hold, as one with a line break in it, is told and
// leaves the icon with the movie it had, where the icon took the new movie's header and kept playing the old
// file under it.
TEST_F(MovieIcon, AnImportedDriverMovieThatTheIconCannotNameLeavesTheIconAsItWas) {
    ASSERT_TRUE(test::writeMovie(folder.hostPath("small.webm"), {.frames = 4, .withSound = false}));
    ASSERT_TRUE(
        test::writeMovie(folder.hostPath("two\rlines.webm"), {.width = 96, .height = 64, .frames = 6}));
    const IconId movie = TestCourse::add(IconType::Movie, "Imported");
    ASSERT_EQ(movImportIntoIcon(movie, {.file = folder.ref("small.webm")}).result, MovieImportResult::Done);
    const Bytes header = iconPropGet(movie, PropertyTag::ExternalMovie);

    AlertRecorder alerts;
    EXPECT_EQ(movImportIntoIcon(movie, {.file = folder.ref("two\rlines.webm")}).result,
              MovieImportResult::Failed);
    EXPECT_EQ(alerts.take(), std::vector<Alert>{Alert::DialogFailed});
    EXPECT_EQ(iconPropGet(movie, PropertyTag::ExternalMovie), header);
    EXPECT_EQ(xmoGetMovieFileRef(movie).value_or(FileRef()).path, folder.path("small.webm"));

    // A new icon gets nothing of it.
    const IconId fresh = TestCourse::add(IconType::Movie, "Fresh");
    EXPECT_EQ(movImportIntoIcon(fresh, {.file = folder.ref("two\rlines.webm")}).result,
              MovieImportResult::Failed);
    EXPECT_EQ(movIconKind(fresh), MovieKind::None);
    EXPECT_FALSE(iconPropHas(fresh, PropertyTag::MediaLinked));
}

// An icon without a movie that has room for the new movie's file name but not for its header names no file
// after the failed import, where it named the movie that it did not take.
TEST_F(MovieIcon, AnImportedDriverMovieWhoseHeaderFindsNoRoomLeavesTheIconWithoutAFile) {
    ASSERT_TRUE(test::writeMovie(folder.hostPath("small.webm"), {.frames = 4, .withSound = false}));
    const IconId scratch = TestCourse::add(IconType::Movie, "Scratch");
    const size_t unnamed = iconPropList(scratch).size();
    ASSERT_EQ(exStoreMovieFile(scratch, folder.ref("small.webm")), Error::None);
    const size_t nameSize = iconPropList(scratch).size() - unnamed;

    const IconId movie = TestCourse::add(IconType::Movie, "Full");
    constexpr PropertyTag kFiller = PropertyTag(9999);
    ASSERT_EQ(iconPropSet(movie, kFiller, Bytes(1)), Error::None);
    const size_t room = kSmallBlockLimit - 1 - nameSize - iconPropList(movie).size();
    ASSERT_EQ(iconPropSet(movie, kFiller, Bytes(1 + room)), Error::None);

    EXPECT_EQ(movImportIntoIcon(movie, {.file = folder.ref("small.webm")}).result,
              MovieImportResult::NoMemory);
    EXPECT_EQ(movIconKind(movie), MovieKind::None);
    EXPECT_FALSE(iconPropHas(movie, PropertyTag::MediaFile));
    EXPECT_FALSE(xmoGetMovieFileRef(movie));
}

TEST_F(MovieIcon, AMovieImportedIntoAnUntitledCourseIsFoundFromWhereTheCourseIsSaved) {
    std::filesystem::create_directories(folder.hostPath("movies"));
    std::filesystem::create_directories(folder.hostPath("course"));
    ASSERT_TRUE(test::writeMovie(folder.hostPath("movies/m.webm"), {.frames = 4, .withSound = false}));
    ASSERT_TRUE(fileIsUntitled(kCourseFile));
    const IconId movie = TestCourse::add(IconType::Movie, "Imported");
    ASSERT_EQ(movImportIntoIcon(movie, {.file = folder.ref("movies/m.webm")}).result,
              MovieImportResult::Done);
    ASSERT_EQ(iconPropSetPoint(movie, PropertyTag::DisplayPosition, kMoviePlace), Error::None);

    play("save " + folder.hostPath("course/a.c6p"));
    EXPECT_EQ(xmoGetMovieFileRef(movie).value_or(FileRef()).path, folder.path("movies/m.webm"));
    play("close\nopen " + folder.hostPath("course/a.c6p") + "\nrestart\nwait 100");
    const IconId reopened = iconFindByTitle(kCourseFile, "Imported");
    ASSERT_TRUE(shownMovie(reopened));
    EXPECT_EQ(shownMovie(reopened)->frameCount(), 4);
}

TEST_F(MovieIcon, ScriptsPauseSeekAndReadTheMovie) {
    // The first movie plays on behind the second, which is shown in front of it.
    for (const std::string name : {"m.webm", "m.mp4"}) {
        SCOPED_TRACE(name);
        const IconId movie = addRepeatingMovie(Concurrency::Concurrent, name, name);
        const std::string at = "@\"" + name + "\"";
        const std::string id = "IconID" + at;
        play("eval MediaLength" + at + "\nexpect 8\neval MediaPlaying" + at +
             "\nexpect 0\nrestart\nwait 100");
        ASSERT_TRUE(shownMovie(movie));
        play("eval MoviePlaying\nexpect 1\neval MediaRate" + at + "\nexpect 20");

        play("eval MediaPause(" + id + ", 1)\neval MediaSeek(" + id + ", 6)\nwait 200");
        EXPECT_TRUE(shownMovie(movie)->isPaused());
        EXPECT_EQ(test::movieFrameOf(colorAt(kMoviePlace + Point{32, 24}).toHex()), 5);
        play("eval MediaPosition" + at + "\nexpect 6\neval MediaPlaying" + at + "\nexpect 1");
        // Frames that the movie does not have are refused.
        play("eval MediaSeek(" + id + ", 0)\neval MediaSeek(" + id + ", 9)\neval MediaPosition" + at +
             "\nexpect 6");

        play("eval MediaPause(" + id + ", 0)");
        EXPECT_FALSE(shownMovie(movie)->isPaused());
        runUntil([&] { return test::movieFrameOf(colorAt(kMoviePlace + Point{32, 24}).toHex()) != 5; });
        EXPECT_NE(test::movieFrameOf(colorAt(kMoviePlace + Point{32, 24}).toHex()), 5);
    }
}

TEST_F(MovieIcon, AResumedRunShowsTheMovieAtItsFrameAndTheFlowWaitsUntilItHasPlayed) {
    iconSetInfo(topIcon(kCourseFile), sel::kResumeOnReturn, true);
    const IconId movie = addMovie("m.webm");
    iconSetInfo(movie, sel::kMoviePlay, MoviePlay::FixedNumberOfTimes);
    iconSetInfo(movie, sel::kMovieConcurrency, Concurrency::WaitUntilDone);
    addDisplay("After", {colorBox(Rect{100, 100, 120, 120}, kRed)});
    const std::string course = folder.hostPath("resumed.c6p");
    play("save " + course + "\nrestart\nwait 100");
    play("eval MediaPause(IconID@\"Movie\", 1)\neval MediaSeek(IconID@\"Movie\", 6)\nsave " + course);

    restartApplication();
    play("open " + course + "\nwait 200");
    const IconId resumed = iconFindByTitle(kCourseFile, "Movie");
    ASSERT_TRUE(shownMovie(resumed));
    EXPECT_TRUE(shownMovie(resumed)->isPaused());
    const Point middle = kMoviePlace + Point{32, 24};
    EXPECT_EQ(test::movieFrameOf(colorAt(middle).toHex()), 5);
    play("eval MediaPosition@\"Movie\"\nexpect 6");
    EXPECT_FALSE(exFindObject(iconFindByTitle(kCourseFile, "After")));

    play("eval MediaPause(IconID@\"Movie\", 0)");
    runUntil([&] { return exFindObject(iconFindByTitle(kCourseFile, "After")) != nullptr; });
    EXPECT_TRUE(shownMovie(resumed)->isFinished());
    EXPECT_EQ(shownMovie(resumed)->timesPlayed(), 1);
    EXPECT_EQ(test::movieFrameOf(colorAt(middle).toHex()), 7);
}

TEST_F(MovieIcon, APausedFrameThatComesFurtherIntoViewShowsAllOfItself) {
    const IconId movie = addRepeatingMovie(Concurrency::Concurrent);
    // The window first shows the movie's left half, whose part of the frame alone need be made.
    play("restart\nwait 100\neval ResizeWindow(52, 60)\neval MediaPause(IconID@\"Movie\", 1)");
    play("eval MediaSeek(IconID@\"Movie\", 4)\nwait 200");
    ASSERT_TRUE(shownMovie(movie) && shownMovie(movie)->isPaused());
    EXPECT_EQ(test::movieFrameOf(colorAt(kMoviePlace + Point{16, 24}).toHex()), 3);
    play("eval ResizeWindow(200, 150)\nwait 200");
    for (const Point at : {Point{16, 24}, Point{60, 4}, Point{62, 46}})
        EXPECT_EQ(test::movieFrameOf(colorAt(kMoviePlace + at).toHex()), 3) << at.x << "," << at.y;
}

TEST_F(MovieIcon, WhatIsShownOverAPlayingMovieStaysOverItAndWhereItLeavesTheMoviePlaysOn) {
    const IconId movie = addRepeatingMovie(Concurrency::Concurrent);
    play("restart\nwait 100");
    ASSERT_TRUE(shownMovie(movie));
    DisplayObject& shownBox = TestScreen::show(colorBox(Rect{200, 200, 213, 211}, kRed), ScreenLayer::Middle);
    DisplayObject* box = &shownBox;
    const auto frameAt = [](Point at) { return test::movieFrameOf(colorAt(kMoviePlace + at).toHex()); };
    const auto moveBox = [&](const Rect& to) { box->invalidate(), box->setBounds(to), box->invalidate(); };
    // A box with odd edges in front of the movie, then gone again.
    const Point inBox{10, 10};
    moveBox(Rect::at(kMoviePlace + Point{7, 5}, {13, 11}));
    play("wait 50");
    std::set<int32_t> beside;
    runUntil([&] {
        EXPECT_EQ(colorAt(kMoviePlace + inBox), kRed);
        beside.insert(frameAt({40, 30}));
        return beside.size() >= 3;
    });
    EXPECT_GE(beside.size(), 3u);
    EXPECT_FALSE(beside.contains(-1));

    moveBox({200, 200, 213, 211});
    play("wait 50");
    std::set<int32_t> whereItWas;
    runUntil([&] {
        whereItWas.insert(frameAt(inBox));
        return whereItWas.size() >= 3;
    });
    EXPECT_GE(whereItWas.size(), 3u);
    EXPECT_FALSE(whereItWas.contains(-1));
    EXPECT_EQ(colorAt({205, 205}), kRed);
}

TEST_F(MovieIcon, ItsBranchesAreEnteredOnceAtTheirSecondsAndAtTheirPosition) {
    const IconId movie = addRepeatingMovie(Concurrency::Concurrent);
    play("var timed framed gated muted gate at_once");
    const auto addBranch = [movie](std::string_view title, SyncType type, PropertyTag tag,
                                   std::string_view at, std::string_view script,
                                   std::string_view activeIf = "") {
        const IconId branch = TestCourse::addTo(movie, IconType::Calc, title);
        ASSERT_TRUE(ansInitResponse(branch));
        iconSetInfo(branch, sel::kSyncType, type);
        ASSERT_EQ(exStoreExpression(branch, tag, at), Error::None);
        if (!activeIf.empty()) {
            ASSERT_EQ(exStoreExpression(branch, PropertyTag::ActiveIf, activeIf), Error::None);
        }
        const auto code = exprCompileCalculation(branch, script);
        ASSERT_TRUE(code);
        ASSERT_EQ(iconPropSet(branch, PropertyTag::Calculation, code->bytes()), Error::None);
        iconSetInfo(branch, sel::kHasCalculation, true);
    };
    addBranch("AtTime", SyncType::Seconds, PropertyTag::SyncTime, "0.2", "timed := timed + 1");
    addBranch("AtFrame", SyncType::Position, PropertyTag::SyncPosition, "MediaPosition@\"Movie\" >= 6",
              "framed := framed + 1");
    // Branches fire only while they are active: a rise or a time that passes before is gone.
    addBranch("Gated", SyncType::Position, PropertyTag::SyncPosition, "MediaPosition@\"Movie\" >= 4",
              "gated := gated + 1", "gate");
    addBranch("Muted", SyncType::Seconds, PropertyTag::SyncTime, "0.1", "muted := muted + 1", "0");
    addBranch("AtOnce", SyncType::Seconds, PropertyTag::SyncTime, "0", "at_once := at_once + 1");
    const std::string counts = "eval timed ^ framed ^ gated ^ muted ^ at_once";
    play("restart\neval MediaPause(IconID@\"Movie\", 1)\neval MediaSeek(IconID@\"Movie\", 2)\nwait 100");
    EXPECT_EQ(valueOf(counts), "00001");
    play("wait 200");
    EXPECT_EQ(valueOf(counts), "10001");
    play("eval MediaSeek(IconID@\"Movie\", 6)\nwait 100\neval MediaSeek(IconID@\"Movie\", 7)\nwait 100");
    EXPECT_EQ(valueOf(counts), "11001");
    play("calc\ngate := 1\n.\nwait 100");
    EXPECT_EQ(valueOf(counts), "11001");
    play("eval MediaSeek(IconID@\"Movie\", 3)\nwait 100\neval MediaSeek(IconID@\"Movie\", 5)\nwait 100");
    EXPECT_EQ(valueOf(counts), "11101");
    play("eval MediaSeek(IconID@\"Movie\", 8)\nwait 100");
    EXPECT_EQ(valueOf(counts), "12101");
    // Two that rise at once are both entered, one after the other.
    play("eval MediaSeek(IconID@\"Movie\", 2)\nwait 100\neval MediaSeek(IconID@\"Movie\", 7)\nwait 200");
    EXPECT_EQ(valueOf(counts), "13201");
}

TEST_F(MovieIcon, APerpetualDriverMoviePlaysTheRangeItsExpressionsGiveWhileItIsShown) {
    const IconId movie = addRepeatingMovie(Concurrency::Perpetual);
    play("var cut");
    ASSERT_EQ(exStoreExpression(movie, PropertyTag::MovieEndFrame, "8 - cut"), Error::None);
    play("restart\nwait 100");
    ASSERT_TRUE(shownMovie(movie));
    std::set<int32_t> before;
    runUntil([&] {
        before.insert(shownMovie(movie)->currentFrame());
        return before.contains(7);
    });
    EXPECT_TRUE(before.contains(7));

    play("calc\ncut := 4\n.");
    std::set<int32_t> after;
    int rounds = 0;
    int32_t last = shownMovie(movie)->currentFrame();
    for (int step = 0; step < 40; ++step) {
        play("wait 50");
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const int32_t frame = shownMovie(movie)->currentFrame();
        after.insert(frame);
        rounds += frame < last ? 1 : 0;
        last = frame;
    }
    EXPECT_FALSE(shownMovie(movie)->isFinished());
    EXPECT_GE(rounds, 2) << testing::PrintToString(after);
    EXPECT_LE(*after.rbegin(), 3);
}

// A movie that has played as often as it is to stays done when its rate changes.
TEST_F(MovieIcon, APerpetualDriverMovieThatHasPlayedOutStaysDoneAtAnotherRate) {
    const IconId movie = addMovie("m.webm");
    iconSetInfo(movie, sel::kMoviePlay, MoviePlay::FixedNumberOfTimes);
    iconSetInfo(movie, sel::kMovieConcurrency, Concurrency::Perpetual);
    play("var speed cut");
    ASSERT_EQ(exStoreExpression(movie, PropertyTag::MovieRate, "20 + speed"), Error::None);
    ASSERT_EQ(exStoreExpression(movie, PropertyTag::MovieEndFrame, "8 - cut"), Error::None);
    play("restart\nwait 100");
    ASSERT_TRUE(shownMovie(movie));
    runUntil([&] { return shownMovie(movie)->isFinished(); });
    ASSERT_TRUE(shownMovie(movie)->isFinished());
    play("calc\nspeed := 10\n.");
    for (int step = 0; step < 4; ++step) {
        play("wait 50");
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(shownMovie(movie)->isFinished());
    EXPECT_EQ(shownMovie(movie)->timesPlayed(), 1);
    EXPECT_EQ(valueOf("eval MediaPlaying@\"Movie\""), "0");
    // A range that leaves out the frame it stands on takes it to the range's start, where it stays.
    play("calc\ncut := 4\n.\nwait 100");
    EXPECT_TRUE(shownMovie(movie)->isFinished());
    EXPECT_EQ(shownMovie(movie)->currentFrame(), 0);
}

// A rate of 0 that the icon gives holds the movie on its start frame, neither playing nor done.
TEST_F(MovieIcon, ARateOfZeroHoldsTheMovie) {
    const IconId movie = addRepeatingMovie(Concurrency::Concurrent);
    ASSERT_EQ(exStoreExpression(movie, PropertyTag::MovieStartFrame, "3"), Error::None);
    ASSERT_EQ(exStoreExpression(movie, PropertyTag::MovieRate, "0"), Error::None);
    play("restart");
    ASSERT_TRUE(shownMovie(movie));
    for (int step = 0; step < 6; ++step) {
        play("wait 100");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(shownMovie(movie)->currentFrame(), 2);
    }
    EXPECT_FALSE(shownMovie(movie)->isFinished());
    EXPECT_EQ(valueOf("eval MediaRate@\"Movie\""), "0");
}

// A movie whose icon gives no rate plays at the driver's rate, or at its header's when the driver tells none,
// which the driver is then told.
TEST_F(MovieIcon, WithoutARateOfItsIconTheMoviePlaysAtItsDriversRateElseAtItsHeaders) {
    const CapableDriver driver;
    ASSERT_TRUE(driver.library);
    for (const auto& [name, rate, told] :
         {std::tuple{"c.cmv", "10", false}, std::tuple{"norate.cmv", "12", true}}) {
        SCOPED_TRACE(name);
        play("new");
        static_cast<void>(folder.write(name));
        const IconId movie = TestCourse::add(IconType::Movie, "Capable");
        ASSERT_EQ(movImportIntoIcon(movie, {.file = folder.ref(name)}).result, MovieImportResult::Done);
        iconSetInfo(movie, sel::kMovieConcurrency, Concurrency::Concurrent);
        std::optional<DriverMovieHeader> header =
            DriverMovieHeader::decode(iconPropView(movie, PropertyTag::ExternalMovie));
        ASSERT_TRUE(header);
        header->framesPerSecond = 12;
        ASSERT_EQ(iconPropSet(movie, PropertyTag::ExternalMovie, header->encode()), Error::None);
        driver.reset();
        play("restart\nwait 100");
        ASSERT_TRUE(shownMovie(movie));
        EXPECT_EQ(valueOf("eval MediaRate@\"Capable\""), rate);
        EXPECT_EQ(driver.log().find("rate 12\n") != std::string::npos, told) << driver.log();
    }
    play("close\nnew");
}

// A perpetual movie whose file changes is shown anew from the other file in the place in the sequence of what
// is shown that its movie had, so that what erases all shown since does not take it.
TEST_F(MovieIcon, AMovieWhoseFileChangesKeepsItsPlaceInTheSequenceOfWhatIsShown) {
    static_cast<void>(folder.write("m0.cmv"));
    static_cast<void>(folder.write("msingle.cmv"));
    const CapableDriver driver;
    ASSERT_TRUE(driver.library);
    const IconId movie = addCapableMovie();
    ASSERT_TRUE(movie);
    iconSetInfo(movie, sel::kMovieConcurrency, Concurrency::Perpetual);
    play("var which");
    ASSERT_EQ(
        exStoreExpression(movie, PropertyTag::MediaFile, strQuote(folder.path("m")) + " ^ which ^ \".cmv\""),
        Error::None);
    addDisplay("After", {colorBox(Rect{100, 100, 120, 120}, kRed)});
    play("build\n  wait Hold click\n.");
    play("restart\nwait 100");
    ASSERT_TRUE(shownMovie(movie));
    const int before = exTrailer(*shownMovie(movie))->sequence;
    EXPECT_EQ(shownMovie(movie)->frameCount(), 6);
    play("calc\nwhich := \"single\"\n.\nwait 100");
    ASSERT_TRUE(shownMovie(movie));
    EXPECT_EQ(shownMovie(movie)->frameCount(), 1);
    EXPECT_EQ(exTrailer(*shownMovie(movie))->sequence, before);

    // A file that is nowhere, and that the author does not point to, leaves none of the movie it replaces.
    play("choose\ncalc\nwhich := \"gone\"\n.\nwait 100");
    EXPECT_FALSE(exFindObject(movie));
    EXPECT_EQ(valueOf("eval MediaPlaying@\"Capable\""), "0");
    play("close\nnew");
}

// A new count a move, while the move is under way, plays the range that often again from its start frame.
TEST_F(MovieIcon, APerpetualTimesPerCycleMovieTakesANewCountDuringAMove) {
    using namespace std::chrono_literals;
    const IconId movie = addMovie("m.webm");
    play("var more");
    moveAMovie(movie, MoviePlay::TimesPerCycle, "1 + more", {140, 60}, 2);
    iconSetInfo(movie, sel::kMovieConcurrency, Concurrency::Perpetual);
    // The move starts at 400 ms; its one play of 0.4 s is over well before the move is.
    play("restart\nwait 200");
    ASSERT_TRUE(shownMovie(movie));
    for (int step = 0; step < 20; ++step) {
        play("wait 50");
        std::this_thread::sleep_for(40ms);
    }
    ASSERT_NE(exMotionState(*shownMovie(movie)), MotionState::Idle);
    ASSERT_TRUE(shownMovie(movie)->isFinished());
    play("calc\nmore := 1\n.\nwait 10");
    EXPECT_FALSE(shownMovie(movie)->isFinished());
    for (int step = 0; step < 60 && !shownMovie(movie)->isFinished(); ++step) {
        play("wait 50");
        std::this_thread::sleep_for(40ms);
    }
    // Twice more, and it stays on its end frame.
    EXPECT_TRUE(shownMovie(movie)->isFinished());
    EXPECT_EQ(shownMovie(movie)->timesPlayed(), 2);
    EXPECT_EQ(shownMovie(movie)->currentFrame(), 7);
}

TEST_F(MovieIcon, OnlyWhileInMotionAndTimesPerCyclePlayWhileAMotionIconMovesTheMovie) {
    using namespace std::chrono_literals;
    for (const MoviePlay kind : {MoviePlay::OnlyWhileInMotion, MoviePlay::TimesPerCycle}) {
        SCOPED_TRACE(int(kind));
        play("new");
        const IconId movie = addMovie("m.webm");
        moveAMovie(movie, kind, "2", {140, 60}, 2);
        const auto frame = [&] {
            return test::movieFrameOf(colorAt(rectCenter(shownMovie(movie)->bounds())).toHex());
        };
        // It stands on its start frame until its object moves, though the movie would have played most of
        // its eight frames by then.
        play("restart\nwait 200");
        ASSERT_TRUE(shownMovie(movie));
        std::this_thread::sleep_for(300ms);
        play("wait 10");
        EXPECT_TRUE(shownMovie(movie)->isFinished());
        EXPECT_EQ(shownMovie(movie)->currentFrame(), 0);
        EXPECT_EQ(frame(), 0);

        // The move starts at 400 ms and lasts two seconds of the piece's time, over which the movie has the
        // time to play its 0.4 s through more than twice.
        play("wait 250");
        EXPECT_FALSE(shownMovie(movie)->isFinished());
        int wraps = 0;
        int last = frame();
        for (int step = 0; step < 60 && exMotionState(*shownMovie(movie)) != MotionState::Idle; ++step) {
            play("wait 50");
            std::this_thread::sleep_for(40ms);
            wraps += frame() < last ? 1 : 0;
            last = frame();
        }
        play("wait 50");
        EXPECT_TRUE(shownMovie(movie)->isFinished());
        EXPECT_EQ(rectCenter(shownMovie(movie)->bounds()), (Point{140, 60}));
        if (kind == MoviePlay::OnlyWhileInMotion) {
            EXPECT_GE(wraps, 1);
        } else {
            // Twice a move: it plays its range twice and stays on its end frame.
            EXPECT_EQ(wraps, 1);
            EXPECT_EQ(shownMovie(movie)->timesPlayed(), 2);
            EXPECT_EQ(shownMovie(movie)->currentFrame(), 7);
        }
        // It stops where it is when its object stands.
        const int32_t stopped = shownMovie(movie)->currentFrame();
        std::this_thread::sleep_for(300ms);
        play("wait 100");
        EXPECT_EQ(shownMovie(movie)->currentFrame(), stopped);
        EXPECT_EQ(frame(), stopped);
    }
}

TEST_F(MovieIcon, PreloadOpensTheMovieForTheRunToTakeOverAndUnloadClosesIt) {
    const IconId movie = addMovie("m.webm");
    const std::string handle = "eval GetMovieInstance(IconID@\"Movie\") <> 0\nexpect ";
    play(handle + "0\neval Preload(IconID@\"Movie\")");
    EXPECT_TRUE(xmoIsIconMovieKept(movie));
    play(handle + "1\neval Unload(IconID@\"Movie\")\n" + handle + "0");
    EXPECT_FALSE(xmoIsIconMovieKept(movie));

    // Taken over by the run, and kept open again once it has gone from the screen.
    play("eval Preload(IconID@\"Movie\")\nrestart\nwait 100");
    ASSERT_TRUE(shownMovie(movie));
    EXPECT_TRUE(xmoIsIconMovieKept(movie));
    exObjectErase(movie);
    EXPECT_TRUE(xmoIsIconMovieKept(movie));
    play(handle + "1");

    // Unloading the movie on the screen only forgets it; it closes when it goes.
    play("restart\nwait 100");
    ASSERT_TRUE(shownMovie(movie));
    play("eval Unload(IconID@\"Movie\")");
    EXPECT_FALSE(xmoIsIconMovieKept(movie));
    ASSERT_TRUE(shownMovie(movie));
    play(handle + "1");
    exObjectErase(movie);
    EXPECT_FALSE(xmoIsIconMovieKept(movie));
    play(handle + "0");

    // Preloading the movie on the screen keeps it once it goes; a kept movie goes with its course.
    play("restart\nwait 100\neval Preload(IconID@\"Movie\")");
    ASSERT_TRUE(shownMovie(movie));
    exObjectErase(movie);
    ASSERT_TRUE(xmoIsIconMovieKept(movie));
    play(handle + "1\nclose\nnew");
    EXPECT_FALSE(xmoIsIconMovieKept(movie));
}

TEST_F(MovieIcon, AKeptMovieOfAFileThatTheIconNoLongerNamesGivesWayToTheIconsOwn) {
    const IconId movie = addMovie("m.webm");
    const test::MovieSpec longer{
        .container = test::MovieContainer::WebM, .framesPerSecond = 20, .frames = 30};
    ASSERT_TRUE(test::writeMovie(folder.hostPath("longer.webm"), longer));
    const auto nameFile = [&](std::string_view name) {
        ASSERT_EQ(exStoreExpression(movie, PropertyTag::MediaFile, strQuote(folder.path(name))), Error::None);
    };
    const auto shownFrames = [&] { return shownMovie(movie) ? shownMovie(movie)->frameCount() : -1; };

    // Preloaded, then given another movie before the run: the run plays the other.
    play("eval Preload(IconID@\"Movie\")");
    nameFile("longer.webm");
    play("restart\nwait 100");
    EXPECT_EQ(shownFrames(), 30);

    // Kept as it leaves the screen, then given its first movie again: that one plays, and a script reads no
    // handle of the other before.
    exObjectErase(movie);
    play("eval GetMovieInstance(IconID@\"Movie\") <> 0\nexpect 1");
    nameFile("m.webm");
    play("eval GetMovieInstance(IconID@\"Movie\") <> 0\nexpect 0\nrestart\nwait 100");
    EXPECT_EQ(shownFrames(), 8);
}

TEST_F(MovieIcon, APerpetualMovieWhoseFileChangesWhileItIsKeptPlaysTheNewFileWhenShownAgain) {
    const test::MovieSpec longer{
        .container = test::MovieContainer::WebM, .framesPerSecond = 20, .frames = 30};
    ASSERT_TRUE(test::writeMovie(folder.hostPath("longer.webm"), longer));
    play("var name");
    const IconId naming = TestCourse::add(IconType::Calc, "Naming");
    const auto code = exprCompileCalculation(naming, "name := " + strQuote(folder.path("m.webm")));
    ASSERT_TRUE(code);
    ASSERT_EQ(iconPropSet(naming, PropertyTag::Calculation, code->bytes()), Error::None);
    iconSetInfo(naming, sel::kHasCalculation, true);
    const IconId movie = addRepeatingMovie(Concurrency::Perpetual);
    ASSERT_EQ(exStoreExpression(movie, PropertyTag::MediaFile, "name"), Error::None);
    const auto shownFrames = [&] { return shownMovie(movie) ? shownMovie(movie)->frameCount() : -1; };

    // The movie that leaves the screen as another file's takes its place is not kept over that one.
    play("restart\nwait 100\neval Preload(IconID@\"Movie\")");
    ASSERT_EQ(shownFrames(), 8);
    play("calc\nname := " + strQuote(folder.path("longer.webm")) + "\n.\nwait 100");
    ASSERT_EQ(shownFrames(), 30);
    exObjectErase(movie);
    play("eval DisplayIcon(IconID@\"Movie\")\nwait 100");
    EXPECT_EQ(shownFrames(), 30);
}

TEST_F(MovieIcon, DisplayIconShowsTheMovieOnceAndPlaysItAgainAsMediaPlayDoes) {
    const IconId movie = addMovie("m.webm");
    iconSetInfo(movie, sel::kMoviePlay, MoviePlay::FixedNumberOfTimes);
    play("menu Window/Presentation\neval DisplayIcon(IconID@\"Movie\")");
    ASSERT_TRUE(shownMovie(movie));
    const MovieObject* first = shownMovie(movie);
    runUntil([&] { return shownMovie(movie)->isFinished(); });
    EXPECT_EQ(test::movieFrameOf(colorAt(kMoviePlace + Point{32, 24}).toHex()), 7);
    play("eval DisplayIcon(IconID@\"Movie\")\nwait 50");
    EXPECT_EQ(shownMovie(movie), first);
    EXPECT_FALSE(shownMovie(movie)->isFinished());
    runUntil([&] { return shownMovie(movie)->isFinished(); });
    play("eval MediaPlay(IconID@\"Movie\")\nwait 50");
    EXPECT_FALSE(shownMovie(movie)->isFinished());
    runUntil([&] { return shownMovie(movie)->isFinished(); });
    EXPECT_EQ(shownMovie(movie)->timesPlayed(), 1);
}

TEST_F(MovieIcon, AFileThatTheDriverCannotReadIsToldOnceAndLeavesNoIcon) {
    static_cast<void>(folder.write("broken.webm", "not a movie at all"));
    AlertRecorder alerts;
    play("choose " + folder.hostPath("broken.webm") + "\nmenu File/Import...\nwait 600");
    ASSERT_EQ(alerts.shown().size(), 1u);
    EXPECT_EQ(alerts.lastText(), "Unable to process external movie file: broken.webm");
    EXPECT_FALSE(iconFirstChild(TestCourse::kTop));
}

// A movie that its driver cannot read, or of which it cannot say what it holds, is told as the run comes to
// it, and is not shown.
TEST_F(MovieIcon, AMovieThatItsDriverCannotReadOrDescribeIsToldAtOnceAndNotShown) {
    const FixtureModules modules{"answering.xmo"};
    xmoShutdown();
    const IconId movie = TestCourse::add(IconType::Movie, "Mute");
    const DriverMovieHeader header{.frameCount = 3, .framesPerSecond = 10, .width = 32, .height = 24};
    ASSERT_EQ(iconPropSet(movie, PropertyTag::ExternalMovie, header.encode()), Error::None);
    ASSERT_EQ(exStoreExpression(movie, PropertyTag::MediaFile, strQuote(folder.path("mute.amv"))),
              Error::None);
    for (const int32_t failing : {XMO_LOAD_FILE, XMO_MOVIE_INFO}) {
        static_cast<void>(folder.write("mute.amv", test::answeringMovie(failing)));
        AlertRecorder alerts;
        play("restart\nwait 50");
        ASSERT_EQ(alerts.shown().size(), 1u) << failing;
        EXPECT_EQ(alerts.lastText(), "Unable to process external movie file: mute.amv");
        EXPECT_FALSE(shownMovie(movie));
    }
}

// A driver that counts its frames below none, and tells frames and a rate beyond any movie's, gives scripts
// counts they can hold: the movie has no frames, shows its last countable one and plays at its fastest.
TEST_F(MovieIcon, ADriverThatTellsCountsBeyondAnyMoviesGivesScriptsCountsTheyCanHold) {
    const FixtureModules modules{"answering.xmo"};
    xmoShutdown();
    const IconId movie = TestCourse::add(IconType::Movie, "Wild");
    const DriverMovieHeader header{.frameCount = 3, .framesPerSecond = 10, .width = 32, .height = 24};
    ASSERT_EQ(iconPropSet(movie, PropertyTag::ExternalMovie, header.encode()), Error::None);
    ASSERT_EQ(exStoreExpression(movie, PropertyTag::MediaFile, strQuote(folder.path("wild.amv"))),
              Error::None);
    iconSetInfo(movie, sel::kMovieConcurrency, Concurrency::Concurrent);
    ByteWriter answers;
    for (size_t message = 0; message < test::kAnsweredMessages; ++message) answers.u8(XMO_OK);
    // The information, the nine switches and the controller's height, then the current frame and the count.
    answers.i32(0).i32(0).i32(32).i32(24).i32(INT32_MIN).f64(1e300).i16(0);
    for (int i = 0; i < 9; ++i) answers.i32(0);
    answers.i16(0).i32(INT32_MAX).i32(INT32_MIN);
    static_cast<void>(folder.write("wild.amv", std::string(asText(answers.take()))));
    play("restart\nwait 100");
    ASSERT_TRUE(shownMovie(movie));
    play("eval MediaLength@\"Wild\"\nexpect 0\neval MediaPosition@\"Wild\"\nexpect 2147483647");
    play("eval MediaSeek(IconID@\"Wild\", -2147483647 - 1)\nexpect 0");
    shownMovie(movie)->stepFrame(true);
}

TEST_F(MovieIcon, AMovieThatNoDriverPlaysIsToldUntilTheUserAsksNotTo) {
    const IconId movie = addMovie("m.webm");
    ASSERT_EQ(exStoreExpression(movie, PropertyTag::MediaFile, strQuote(folder.path("m.xyz"))), Error::None);
    AlertRecorder alerts;
    alerts.answerNext(AlertAnswer::First);
    play("restart\nwait 100");
    ASSERT_EQ(alerts.shown().size(), 1u);
    EXPECT_EQ(
        alerts.lastText(),
        "Unable to load external movie driver for: m.xyz.  Possibly the driver is missing or there is not "
        "enough memory.");
    EXPECT_FALSE(shownMovie(movie));
    alerts.answerNext(AlertAnswer::Second);  // "Dont Show Further Errors"
    play("restart\nwait 100\nrestart\nwait 100");
    EXPECT_EQ(alerts.shown().size(), 2u);
}

// A folder that the icon names, with a separator after it or without, is told by its name, not as a file of
// no name.
TEST_F(MovieIcon, AMovieNamedByAFolderIsToldByTheFoldersName) {
    static_cast<void>(folder.write("clips/inside.txt", "not a movie"));
    const IconId movie = addMovie("m.webm");
    for (const std::string& path : {folder.path("clips") + "\\", folder.path("clips")}) {
        ASSERT_EQ(exStoreExpression(movie, PropertyTag::MediaFile, strQuote(path)), Error::None);
        AlertRecorder alerts;
        play("restart\nwait 100");
        ASSERT_EQ(alerts.shown().size(), 1u) << path;
        EXPECT_EQ(
            alerts.lastText(),
            "Unable to load external movie driver for: clips.  Possibly the driver is missing or there is "
            "not enough memory.")
            << path;
        EXPECT_FALSE(shownMovie(movie)) << path;
    }
}

TEST_F(MovieIcon, AMovieWhoseFileIsNowhereHasNoContentYet) {
    const IconId movie = addMovie("here.webm");
    EXPECT_FALSE(simIconIsEmpty(movie));
    ASSERT_TRUE(std::filesystem::remove(folder.hostPath("here.webm")));
    EXPECT_TRUE(simIconIsEmpty(movie));
    EXPECT_TRUE(simIconIsEmpty(TestCourse::add(IconType::Movie, "Bare")));
}

// A movie gone from where its icon says is found by its name along the course's search path, without
// asking, by the previews and by the run, and the icon names where the run found it from then on.
TEST_F(MovieIcon, AMovieWhoseFileIsGoneIsFoundAlongTheSearchPath) {
    const IconId movie = addMovie("away.webm");
    ASSERT_TRUE(std::filesystem::create_directory(folder.hostPath("shelf")));
    std::filesystem::rename(folder.hostPath("away.webm"), folder.hostPath("shelf/away.webm"));
    ASSERT_EQ(iconPropSetString(topIcon(kCourseFile), PropertyTag::SearchPath, folder.path("shelf")),
              Error::None);
    // It has something to show, so the run plays it rather than stop at it for the author to fill it.
    EXPECT_FALSE(simIconIsEmpty(movie));
    // The previews of the map and the Movie dialog play it from there too.
    {
        const std::unique_ptr<MoviePreview> preview = movOpenIconPreview(movie);
        ASSERT_TRUE(preview);
        EXPECT_EQ(preview->size(), (Size{64, 48}));
    }
    AlertRecorder alerts;
    play("restart\nwait 100");
    ASSERT_TRUE(shownMovie(movie));
    EXPECT_EQ(shownMovie(movie)->frameCount(), 8);
    EXPECT_TRUE(alerts.shown().empty()) << alerts.lastText();
    EXPECT_EQ(xmoGetMovieFileRef(movie).value_or(FileRef()).path, folder.path("shelf/away.webm"));
}

TEST_F(MovieIcon, AMovieWhoseFileIsGoneIsAskedForAndTheFlowGoesOnWithoutIt) {
    const IconId movie = addMovie("gone.webm");
    ASSERT_TRUE(std::filesystem::remove(folder.hostPath("gone.webm")));
    // The author does not say where it is.
    play("choose\nrestart\nwait 600");
    EXPECT_FALSE(shownMovie(movie));

    // A file chosen in its place that does not play is told of, and the icon still names its own.
    ASSERT_EQ(
        fsWriteFile(fileRefFromHost(folder.hostPath("other.webm")), asBytes(std::string_view("no movie"))),
        Error::None);
    {
        AlertRecorder alerts;
        play("choose " + folder.hostPath("other.webm") + "\nrestart\nwait 600");
        EXPECT_FALSE(shownMovie(movie));
        EXPECT_NE(alerts.lastText().find("other.webm"), std::string::npos) << alerts.lastText();
        EXPECT_EQ(xmoGetMovieFileRef(movie).value_or(FileRef()).path, folder.path("gone.webm"));
    }

    // Now the author points to where it went.
    const test::MovieSpec spec{.framesPerSecond = 20, .frames = 8, .withSound = false};
    ASSERT_TRUE(test::writeMovie(folder.hostPath("moved.webm"), spec));
    play("choose " + folder.hostPath("moved.webm") + "\nrestart\nwait 100");
    ASSERT_TRUE(shownMovie(movie));
    EXPECT_EQ(shownMovie(movie)->frameCount(), 8);
    // The icon names it from now on, so that the next run finds it; a name that an expression makes stays.
    EXPECT_EQ(xmoGetMovieFileRef(movie).value_or(FileRef()).path, folder.path("moved.webm"));
    EXPECT_TRUE(fileIsModified(kCourseFile));

    ASSERT_EQ(exStoreExpression(movie, PropertyTag::MediaFile, "FileLocation ^ \"gone.webm\""), Error::None);
    const Bytes named = iconPropGet(movie, PropertyTag::MediaFile);
    play("choose " + folder.hostPath("moved.webm") + "\nrestart\nwait 100");
    ASSERT_TRUE(shownMovie(movie));
    EXPECT_EQ(iconPropGet(movie, PropertyTag::MediaFile), named);
}

TEST_F(MovieIcon, AMovieFileChosenAsPreloadAsksForItBecomesTheIconsAndTheRunTakesItsMovieOver) {
    const IconId movie = addMovie("gone.webm");
    ASSERT_TRUE(std::filesystem::remove(folder.hostPath("gone.webm")));
    const test::MovieSpec spec{.framesPerSecond = 20, .frames = 8, .withSound = false};
    ASSERT_TRUE(test::writeMovie(folder.hostPath("moved.webm"), spec));
    play("choose " + folder.hostPath("moved.webm") + "\neval Preload(IconID@\"Movie\")");
    EXPECT_EQ(xmoGetMovieFileRef(movie).value_or(FileRef()).path, folder.path("moved.webm"));
    EXPECT_TRUE(fileIsModified(kCourseFile));
    ASSERT_NE(xmoKeptMovieHandle(movie), 0);

    // What was preloaded is what plays.
    play("restart\nwait 100");
    ASSERT_TRUE(shownMovie(movie));
    EXPECT_EQ(xmoKeptMovieHandle(movie), 0);
    EXPECT_EQ(shownMovie(movie)->frameCount(), 8);
}

}  // namespace
}  // namespace loom
