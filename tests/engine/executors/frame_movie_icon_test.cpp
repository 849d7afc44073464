#include <gtest/gtest.h>

#include <set>

#include "core/rectangles.h"
#include "dialogs/import/movie_import.h"
#include "engine/erasing/display_sequence.h"
#include "engine/executors/executors.h"
#include "engine/objects/frame_movie_object.h"
#include "engine/objects/runtime_object.h"
#include "engine/tracking/stored_expression.h"
#include "graphics/movies/frame_movie.h"
#include "graphics/movies/frame_playback.h"
#include "graphics/screen/presentation_screen.h"
#include "media/movies/movie_icons.h"
#include "storage/icons/data_records.h"
#include "storage/icons/file_selectors.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/selectors.h"
#include "storage/records/records.h"
#include "storage/slots/file_slot.h"
#include "support/alert_recorder.h"
#include "support/dialog_play.h"
#include "support/fixture_modules.h"
#include "support/frame_writers.h"
#include "support/presentation_test.h"
#include "support/stored_frames.h"
#include "support/temp_folder.h"
#include "toolkit/controls/progress.h"
#include "toolkit/dialog/dialog_items.h"

namespace loom {
namespace {

constexpr Point kMoviePlace{20, 30};
constexpr Point kMiddle = kMoviePlace + Point{20, 15};
constexpr Point kCorner = kMoviePlace + Point{2, 2};

class FrameMovieIcon : public PresentationTest {
protected:
    /// An FLC of `spec` written as `name` and imported into a new Movie icon of that title.
    struct ImportedFlic {
        IconId icon;
        MovieImported imported;
        std::optional<FrameMovieProperty> property;
    };
    ImportedFlic importFlic(const test::FrameMovieSpec& spec, const std::string& name) {
        const Bytes flic = test::flicFile(spec);
        const FileRef file = folder.write(name + ".flc", std::string(flic.begin(), flic.end()));
        const IconId icon = TestCourse::add(IconType::Movie, name);
        const MovieImported imported = movImportIntoIcon(icon, {.file = file});
        return {icon, imported, FrameMovieProperty::decode(iconPropView(icon, PropertyTag::InternalMovie))};
    }

    /// A Movie icon of a sequence of five bitmaps, which play at 10 frames a second.
    IconId addMovie(const test::FrameMovieSpec& spec = {}) {
        const std::string first = test::writeBitmapSequence(folder.hostPath(), "walk", spec);
        const IconId icon = TestCourse::add(IconType::Movie, "Walk");
        const MovieImported imported = movImportIntoIcon(icon, {.file = fileRefFromHost(first)});
        EXPECT_EQ(imported.result, MovieImportResult::Done);
        EXPECT_EQ(iconPropSetPoint(icon, PropertyTag::DisplayPosition, kMoviePlace), Error::None);
        EXPECT_EQ(exStoreExpression(icon, PropertyTag::MovieRate, "10"), Error::None);
        return icon;
    }

    /// The movie of `addMovie` in a new library, without a rate.
    IconId addLibraryMovie(MovieMode mode) {
        const LibraryIndex library = TestCourse::addLibraryAt(folder.ref("shared.c6l"));
        const IconId shared = TestCourse::addTo(libraryRoot(fileKey(library)), IconType::Movie, "Walk");
        const std::string first = test::writeBitmapSequence(folder.hostPath(), "walk", {});
        EXPECT_EQ(movImportIntoIcon(shared, {.file = fileRefFromHost(first)}).result,
                  MovieImportResult::Done);
        iconSetInfo(shared, sel::kMovieMode, mode);
        return shared;
    }

    static FrameMovieObject* shownMovie(IconId icon) {
        return dynamic_cast<FrameMovieObject*>(exFindObject(icon));
    }
    static int32_t shownFrame() {
        const uint32_t middle = colorAt(kMiddle).toHex();
        for (int frame = 0; frame < 5; ++frame)
            if (test::movieFrameColor(frame) == middle) return frame;
        return -1;
    }

    /// The frame in the middle of the movie, wherever it has been moved.
    static int32_t movingFrame(IconId movie) {
        const uint32_t middle = colorAt(rectCenter(shownMovie(movie)->bounds())).toHex();
        for (int frame = 0; frame < 5; ++frame)
            if (test::movieFrameColor(frame) == middle) return frame;
        return -1;
    }

    static std::string clientAt(Point logical) {
        const Point at = screenPointToClient(logical);
        return std::to_string(at.x) + " " + std::to_string(at.y);
    }
    void dragOnScreen(Point from, Point to) {
        play("window Presentation Window\ndrag " + clientAt(from) + " " + clientAt(to) + "\nwait 50");
    }

    TempFolder folder;
};

TEST_F(FrameMovieIcon, ABitmapSequenceBecomesFramesOfTheCourseWithTheImportersRate) {
    AlertRecorder alerts;
    const IconId movie = addMovie();
    const std::optional<FrameMovieProperty> property =
        FrameMovieProperty::decode(iconPropView(movie, PropertyTag::InternalMovie));
    ASSERT_TRUE(property);
    EXPECT_EQ(property->frameCount, 5);
    EXPECT_EQ(property->width, 40);
    // A sequence of bitmaps tells no rate, so it keeps the usual one.
    EXPECT_EQ(property->framesPerSecond, 30);
    EXPECT_GT(iconRecordCount(movie), 1u);
    EXPECT_EQ(iconGetInfo(movie, sel::kMovieMode), MovieMode::Opaque);
    EXPECT_FALSE(iconPropHas(movie, PropertyTag::ExternalMovie));
    EXPECT_TRUE(alerts.shown().empty());
    play("eval MediaLength@\"Walk\"\nexpect 5");
}

TEST_F(FrameMovieIcon, ALinkedIconDrawsItsLibraryIconsFramesInThatIconsMode) {
    addDisplay("Backdrop", {colorBox(Rect{0, 0, 200, 200}, kGreen)});
    const IconId shared = addLibraryMovie(MovieMode::Transparent);
    const IconId linked = TestCourse::addLinked(shared);
    iconSetInfo(linked, sel::kMovieMode, MovieMode::Opaque);
    iconSetInfo(linked, sel::kMovieDirectToScreen, true);
    ASSERT_EQ(iconPropSetPoint(linked, PropertyTag::DisplayPosition, kMoviePlace), Error::None);
    play("restart\nwait 250");
    ASSERT_TRUE(shownMovie(linked));
    EXPECT_EQ(colorAt(kCorner), kGreen);
    // Only opaque frames go straight to the screen.
    EXPECT_FALSE(shownMovie(linked)->layers.has(ScreenLayer::Top));
}

TEST_F(FrameMovieIcon, AScriptSetsTheModeAndReadsTheSizeOfTheMovieThatALinkedIconShows) {
    addDisplay("Backdrop", {colorBox(Rect{0, 0, 200, 200}, kGreen)});
    const IconId shared = addLibraryMovie(MovieMode::Transparent);
    const IconId linked = TestCourse::addLinked(shared);
    ASSERT_EQ(iconPropSetPoint(linked, PropertyTag::DisplayPosition, kMoviePlace), Error::None);
    const std::string id = std::to_string(linked.bits());
    fileSetModified(shared.file(), false);
    play("eval SetIconProperty(" + id + ", #kxMovieMode, #opaque) ^ GetIconProperty(" + id +
         ", #kxMovieMode)\nexpect 1#opaque\neval String(GetPostSize(" + id +
         ", #display))\nexpect point(40, 30)");
    EXPECT_EQ(iconGetInfo(shared, sel::kMovieMode), MovieMode::Opaque);
    EXPECT_TRUE(fileIsModified(shared.file()));
    play("restart\nwait 250");
    ASSERT_TRUE(shownMovie(linked));
    EXPECT_NE(colorAt(kCorner), kGreen);
}

TEST_F(FrameMovieIcon, OnlyAnOpaqueMovieIsSentDirectToTheScreenByAScript) {
    const IconId movie = addMovie();
    iconSetInfo(movie, sel::kMovieMode, MovieMode::Transparent);
    iconSetInfo(movie, sel::kMovieDirectToScreen, false);
    play("restart\nwait 50\neval [DirectToScreen@\"Walk\" := TRUE, DirectToScreen@\"Walk\"]\nexpect [1, 0]");
    iconSetInfo(movie, sel::kMovieMode, MovieMode::Opaque);
    play("eval [DirectToScreen@\"Walk\" := TRUE, DirectToScreen@\"Walk\"]\nexpect [1, 1]");
}

// The frames' data end where the fifth frame's begin; a seek from the second frame to the fifth reads the
// third and fourth and fails at the fifth.
TEST_F(FrameMovieIcon, ItsPositioningPlacesItOnTheScreen) {
    const IconId movie = addMovie();
    iconSetInfo(movie, sel::kPositioning, Positioning::OnScreen);
    ASSERT_EQ(exStoreExpression(movie, PropertyTag::InitialX, "200"), Error::None);
    ASSERT_EQ(exStoreExpression(movie, PropertyTag::InitialY, "150"), Error::None);
    play("restart\nwait 50");
    ASSERT_TRUE(shownMovie(movie));
    EXPECT_EQ(rectCenter(shownMovie(movie)->bounds()), (Point{200, 150}));
}

TEST_F(FrameMovieIcon, AFrameThatCannotBeReadIsToldOnceAndTheFrameBeforeStays) {
    const IconId movie = addMovie();
    iconSetInfo(movie, sel::kMovieConcurrency, Concurrency::Concurrent);
    iconSetInfo(movie, sel::kMovieDirectToScreen, false);
    std::optional<FrameMoviePlayer> player = FrameMoviePlayer::open(movie);
    ASSERT_TRUE(player);
    const FramePlace fifth = player->header().frames[4].image;
    ASSERT_EQ(player->header().frames[2].image.chunk, fifth.chunk);
    const RecordId chunk = chunkRecordId(*iconRecordListGet(movie), fifth.chunk);
    Result<Bytes> data = rmCopyRecord(chunk);
    ASSERT_TRUE(data);
    data->resize(fifth.offset);
    ASSERT_EQ(rmPutRecord(chunk, rmRecordType(chunk), std::move(*data)), Error::None);

    AlertRecorder alerts;
    play(
        "restart\nwait 20\neval MediaPause(IconID@\"Walk\", 1)\neval MediaSeek(IconID@\"Walk\", 2)\nwait 50");
    EXPECT_EQ(shownFrame(), 1);
    alerts.answerNext(AlertAnswer::Second);  // "Continue"
    play("eval MediaSeek(IconID@\"Walk\", 5)\nwait 50\neval MediaSeek(IconID@\"Walk\", 5)\nwait 50");
    EXPECT_EQ(shownFrame(), 1);
    // Painted afresh as a whole, it still shows that frame.
    screenInvalidate(Rect{0, 0, 200, 200}, ScreenLayer::Background);
    play("wait 50");
    EXPECT_EQ(shownFrame(), 1);
    ASSERT_EQ(alerts.shown().size(), 1u);
    EXPECT_EQ(
        alerts.lastText(),
        "Unable to display icon \"Walk\" because the following error has occurred: file is damaged or not a "
        "Courseloom file.  Other objects may also fail to appear.  Records of this session will not be "
        "saved.");
}

// A movie that `ImportMedia` brings into an icon whose movie is on the screen takes that movie's place there,
// with its own frames and count, where the one it replaced stood.
TEST_F(FrameMovieIcon, AMovieImportedByAScriptReplacesTheOneOnTheScreen) {
    addDisplay("Backdrop", {colorBox(Rect{0, 0, 200, 200}, kGreen)});
    const IconId movie = addMovie();
    iconSetInfo(movie, sel::kMoviePlay, MoviePlay::Repeatedly);
    iconSetInfo(movie, sel::kMovieConcurrency, Concurrency::Concurrent);
    const std::string larger =
        test::writeBitmapSequence(folder.hostPath(), "jump", {.width = 60, .height = 44, .frames = 3});
    play("build\n  wait Stay click\n.\nrestart\nwait 150");
    ASSERT_TRUE(shownMovie(movie));
    const Point place = shownMovie(movie)->bounds().topLeft();

    play("eval ImportMedia(IconID@\"Walk\", \"" + larger + "\", 1)\nexpect 0\nwait 150");
    ASSERT_TRUE(shownMovie(movie));
    EXPECT_EQ(shownMovie(movie)->frameCount(), 3);
    EXPECT_EQ(shownMovie(movie)->bounds().size(), (Size{60, 44}));
    play("eval MediaLength@\"Walk\"\nexpect 3");
    // The margin of the new frames, beyond where the old ones reached.
    EXPECT_EQ(colorAt(shownMovie(movie)->bounds().topLeft() + Point{55, 40}), kWhite);
    EXPECT_EQ(shownMovie(movie)->bounds().topLeft(), place);
}

TEST_F(FrameMovieIcon, ItPlaysAFixedNumberOfTimesWhileTheFlowWaitsAndSurvivesReopening) {
    const IconId movie = addMovie();
    iconSetInfo(movie, sel::kMoviePlay, MoviePlay::FixedNumberOfTimes);
    iconSetInfo(movie, sel::kMovieConcurrency, Concurrency::WaitUntilDone);
    iconSetInfo(movie, sel::kMoviePlayEveryFrame, true);
    ASSERT_EQ(exStoreExpression(movie, PropertyTag::MovieTimes, "2"), Error::None);
    addDisplay("After", {colorBox(Rect{100, 100, 120, 120}, kRed)});
    play("save " + folder.hostPath("course.c6p") + "\nclose\nopen " + folder.hostPath("course.c6p"));
    const IconId reopened = iconFindByTitle(kCourseFile, "Walk");
    ASSERT_TRUE(reopened);

    play("restart");
    ASSERT_TRUE(shownMovie(reopened));
    EXPECT_EQ(shownFrame(), 0);
    std::vector<int32_t> seen;
    for (int step = 0; step < 14 && !shownMovie(reopened)->isFinished(); ++step) {
        play("wait 100");
        seen.push_back(shownFrame());
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 2, 3, 4, 0, 1, 2, 3, 4, 4}));
    EXPECT_TRUE(shownMovie(reopened)->isFinished());
    EXPECT_EQ(shownMovie(reopened)->timesPlayed(), 2);
    play("wait 100");
    EXPECT_EQ(colorAt({110, 110}), kRed);
}

// A movie that the flow waits for and that a perpetual response erases before its end lets the flow go on,
// where it waited for it with nothing on the screen; a movie that has played out is erased as before.
TEST_F(FrameMovieIcon, AWaitedForMovieErasedBeforeItsEndLetsTheFlowGoOn) {
    play("build\n  interaction Menu\n    erase Gone on=button perpetual flow=return scope=listed\n.");
    const IconId movie = addMovie();
    iconSetInfo(movie, sel::kMoviePlay, MoviePlay::FixedNumberOfTimes);
    iconSetInfo(movie, sel::kMovieConcurrency, Concurrency::WaitUntilDone);
    ASSERT_EQ(iconPropSetObjects(iconFindByTitle(kCourseFile, "Gone"), PropertyTag::EraseList,
                                 {IconObjectRef{movie, int16_t(ObjectNumber::Content)}}),
              Error::None);
    addDisplay("After", {colorBox(Rect{100, 100, 120, 120}, kRed)});
    play("restart\nwait 100");
    ASSERT_TRUE(shownMovie(movie));
    EXPECT_EQ(valueOf("position"), "Walk");
    play("window Presentation Window\npush Gone\nwait 100");
    EXPECT_FALSE(shownMovie(movie));
    EXPECT_EQ(valueOf("position"), "the end");
    EXPECT_EQ(colorAt({110, 110}), kRed);
}

// A display's transition comes to its end before the movie after it is shown, which then plays from its start
// frame, not from where its time would have taken it meanwhile.
TEST_F(FrameMovieIcon, AMovieAfterADisplaysTransitionPlaysFromItsStartFrameOnceTheTransitionIsOver) {
    const IconId before = addDisplay("Before", {colorBox(Rect{100, 100, 120, 120}, kRed)});
    iconSetInfo(before, sel::kDisplayTransition, 9);
    const IconId movie = addMovie();
    iconSetInfo(movie, sel::kMoviePlay, MoviePlay::FixedNumberOfTimes);
    iconSetInfo(movie, sel::kMovieConcurrency, Concurrency::Concurrent);
    play("build\n  wait Hold click\n.\nrestart");
    ASSERT_TRUE(shownMovie(movie));
    EXPECT_EQ(colorAt({110, 110}), kRed);
    EXPECT_EQ(shownFrame(), 0);
    play("wait 120");
    EXPECT_EQ(shownFrame(), 1);
}

// A range of one frame is shown and done with at once, however often it is to play, and so is a movie that is
// to play no times; the flow goes on.
TEST_F(FrameMovieIcon, ARangeOfOneFrameOrNoPlaysIsDoneAtOnceOnTheStartFrame) {
    struct Case {
        MoviePlay how;
        const char* endFrame;
        const char* times;
    };
    const IconId movie = addMovie();
    iconSetInfo(movie, sel::kMovieConcurrency, Concurrency::WaitUntilDone);
    ASSERT_EQ(exStoreExpression(movie, PropertyTag::MovieStartFrame, "3"), Error::None);
    ASSERT_EQ(exStoreExpression(movie, PropertyTag::MovieRate, "1"), Error::None);
    addDisplay("After", {colorBox(Rect{100, 100, 120, 120}, kRed)});
    for (const Case& each :
         {Case{MoviePlay::Repeatedly, "3", "2"}, Case{MoviePlay::FixedNumberOfTimes, "3", "2"},
          Case{MoviePlay::FixedNumberOfTimes, "5", "0"}, Case{MoviePlay::FixedNumberOfTimes, "5", "-1"}}) {
        SCOPED_TRACE(std::string(each.endFrame) + " " + each.times);
        iconSetInfo(movie, sel::kMoviePlay, each.how);
        ASSERT_EQ(exStoreExpression(movie, PropertyTag::MovieEndFrame, each.endFrame), Error::None);
        ASSERT_EQ(exStoreExpression(movie, PropertyTag::MovieTimes, each.times), Error::None);
        play("restart\nwait 100");
        ASSERT_TRUE(shownMovie(movie));
        EXPECT_TRUE(shownMovie(movie)->isFinished());
        EXPECT_EQ(shownFrame(), 2);
        EXPECT_EQ(colorAt({110, 110}), kRed);
    }
}

TEST_F(FrameMovieIcon, RepeatedlyAndUntilTrueFollowTheClockAndTransparentFramesShowTheBackdrop) {
    addDisplay("Backdrop", {colorBox(Rect{0, 0, 200, 200}, kGreen)});
    const IconId movie = addMovie();
    iconSetInfo(movie, sel::kMovieMode, MovieMode::Transparent);
    iconSetInfo(movie, sel::kMoviePlay, MoviePlay::UntilTrue);
    iconSetInfo(movie, sel::kMovieConcurrency, Concurrency::Concurrent);
    play("var Stop");
    ASSERT_EQ(exStoreExpression(movie, PropertyTag::MovieUntil, "Stop"), Error::None);
    play("restart\nwait 250");
    ASSERT_TRUE(shownMovie(movie));
    EXPECT_EQ(shownFrame(), 2);
    EXPECT_EQ(colorAt(kCorner), kGreen);
    play("wait 400");
    EXPECT_EQ(shownFrame(), 1);  // round again
    EXPECT_FALSE(shownMovie(movie)->isFinished());
    play("calc\nStop := 1\n.\nwait 200");
    EXPECT_TRUE(shownMovie(movie)->isFinished());
    const int32_t stopped = shownFrame();
    play("wait 300");
    EXPECT_EQ(shownFrame(), stopped);

    // A condition that holds as it starts keeps it on its start frame.
    ASSERT_EQ(exStoreExpression(movie, PropertyTag::MovieUntil, "1"), Error::None);
    play("restart\nwait 250");
    ASSERT_TRUE(shownMovie(movie));
    EXPECT_TRUE(shownMovie(movie)->isFinished());
    EXPECT_EQ(shownFrame(), 0);
}

TEST_F(FrameMovieIcon, ShownAgainWhileItPlaysItPlaysOnFromItsFrameAndMediaPlayPlaysItFromItsStart) {
    const IconId movie = addMovie();
    iconSetInfo(movie, sel::kMoviePlay, MoviePlay::Repeatedly);
    iconSetInfo(movie, sel::kMovieConcurrency, Concurrency::Concurrent);
    play("restart\nwait 250");
    ASSERT_TRUE(shownMovie(movie));
    const FrameMovieObject* first = shownMovie(movie);
    // The flow comes round to the movie again.
    EXPECT_EQ(shownFrame(), 2);
    play("goto Walk\nwait 50");
    EXPECT_EQ(shownMovie(movie), first);
    EXPECT_GE(shownFrame(), 2);
    play("eval DisplayIcon(IconID@\"Walk\")\nwait 1");
    EXPECT_GE(shownFrame(), 2);
    play("eval MediaPlay(IconID@\"Walk\")\nwait 1");
    EXPECT_EQ(shownFrame(), 0);
    // A movie that a script paused plays on once it is shown again, by the flow or by a script.
    for (const char* again : {"goto Walk", "eval DisplayIcon(IconID@\"Walk\")"}) {
        SCOPED_TRACE(again);
        play("wait 150\neval MediaPause(IconID@\"Walk\", 1)\nwait 300");
        const int32_t paused = shownFrame();
        play(std::string(again) + "\nwait 150");
        EXPECT_EQ(shownMovie(movie), first);
        EXPECT_FALSE(first->isPaused());
        EXPECT_NE(shownFrame(), paused);
    }
}

TEST_F(FrameMovieIcon, WhatReadsWhereAMovieIsShownIsLookedAtAgainAsItAppears) {
    // A perpetual movie that stands on the frame that tells whether the other movie is on the screen.
    const IconId watcher = addMovie();
    ASSERT_TRUE(iconSetTitle(watcher, "Watcher"));
    iconSetInfo(watcher, sel::kMovieConcurrency, Concurrency::Perpetual);
    ASSERT_EQ(exStoreExpression(watcher, PropertyTag::MovieRate, "0"), Error::None);
    const IconId pause = TestCourse::add(IconType::Wait, "Pause");
    ASSERT_EQ(exStoreExpression(pause, PropertyTag::WaitTimeLimit, "0.2"), Error::None);
    const IconId movie = addMovie();
    iconSetInfo(movie, sel::kMovieConcurrency, Concurrency::Concurrent);
    ASSERT_EQ(iconPropSetPoint(movie, PropertyTag::DisplayPosition, {120, 120}), Error::None);
    ASSERT_EQ(exStoreExpression(watcher, PropertyTag::MovieStartFrame, "(DisplayX@\"Walk\" > 0) + 1"),
              Error::None);
    play("restart\nwait 100");
    ASSERT_TRUE(shownMovie(watcher));
    EXPECT_EQ(shownFrame(), 0);
    play("wait 300");
    ASSERT_TRUE(shownMovie(movie));
    EXPECT_EQ(shownFrame(), 1);
}

// What a response left showing until the next entry goes as the flow passes a Movie icon, as it goes on
// entering an interaction's response.
TEST_F(FrameMovieIcon, PassingItErasesWhatWaitsForTheNextEntry) {
    const IconId box = addDisplay("Box", {colorBox(Rect{150, 150, 170, 170}, kRed)});
    const IconId pause = TestCourse::add(IconType::Wait, "Pause");
    iconSetInfo(pause, sel::kWaitClick, true);
    const IconId movie = addMovie();
    iconSetInfo(movie, sel::kMovieConcurrency, Concurrency::Concurrent);
    play("restart\nwait 50");
    ASSERT_TRUE(exFindObject(box));
    exSeqDeferredRange() = SequenceRange{exIconLayerSeq(box), exIconLayerSeq(box)};
    exWaitEnd(pause);
    play("wait 100");
    ASSERT_TRUE(shownMovie(movie));
    EXPECT_FALSE(exFindObject(box));
}

TEST_F(FrameMovieIcon, OnlyWhileInMotionAndTimesPerCyclePlayWhileAMotionIconMovesTheMovie) {
    struct Case {
        MoviePlay play;
        int fewestWraps, mostWraps;  ///< How often the movie goes round in the second that it is moved.
    };
    // At its rate of 10 frames a second it plays its five frames twice over the move, the second time
    // perhaps just into its first frame again as the move ends; four times a move it goes round three times.
    for (const Case test : {Case{MoviePlay::OnlyWhileInMotion, 1, 2}, Case{MoviePlay::TimesPerCycle, 3, 3}}) {
        SCOPED_TRACE(int(test.play));
        play("new");
        const IconId movie = addMovie();
        moveAMovie(movie, test.play, "4", {140, 45}, 1);
        const auto frame = [&] { return movingFrame(movie); };
        // It stands still until its object moves.
        play("restart\nwait 200");
        ASSERT_TRUE(shownMovie(movie));
        EXPECT_TRUE(shownMovie(movie)->isFinished());
        EXPECT_EQ(frame(), 0);

        // The move starts at 400 ms, and lasts a second.
        play("wait 250");
        EXPECT_FALSE(shownMovie(movie)->isFinished());
        int wraps = 0;
        int last = frame();
        for (int step = 0; step < 30 && !shownMovie(movie)->isFinished(); ++step) {
            play("wait 50");
            wraps += frame() < last ? 1 : 0;
            last = frame();
        }
        EXPECT_GE(wraps, test.fewestWraps);
        EXPECT_LE(wraps, test.mostWraps);
        play("wait 300");
        EXPECT_TRUE(shownMovie(movie)->isFinished());
        EXPECT_EQ(rectCenter(shownMovie(movie)->bounds()), (Point{140, 45}));
        const int stopped = frame();
        if (test.play == MoviePlay::TimesPerCycle) {
            EXPECT_EQ(stopped, 4);
        }
        play("wait 300");
        EXPECT_EQ(frame(), stopped);
    }
}

// A new count a move, while the move is under way, plays the range that often again from its start frame over
// the move's time.
TEST_F(FrameMovieIcon, APerpetualTimesPerCycleMovieTakesANewCountDuringAMove) {
    const IconId movie = addMovie();
    play("var more");
    moveAMovie(movie, MoviePlay::TimesPerCycle, "1 + more", {140, 45}, 1);
    iconSetInfo(movie, sel::kMovieConcurrency, Concurrency::Perpetual);
    const auto frame = [&] { return movingFrame(movie); };
    // Once over the move's second, 200 ms a frame: halfway through the move it is on its middle frame.
    play("restart\nwait 900");
    ASSERT_TRUE(shownMovie(movie));
    ASSERT_FALSE(shownMovie(movie)->isFinished());
    ASSERT_GE(frame(), 1);
    play("calc\nmore := 4\n.\nwait 20");
    EXPECT_EQ(frame(), 0);
    // Five times over the second, 40 ms a frame.
    int wraps = 0;
    int last = frame();
    for (int step = 0; step < 8; ++step) {
        play("wait 25");
        wraps += frame() < last ? 1 : 0;
        last = frame();
    }
    EXPECT_GE(wraps, 1);
}

TEST_F(FrameMovieIcon, APerpetualMovieFollowsItsRangeAndRateWhileItIsShown) {
    const IconId movie = addMovie();
    iconSetInfo(movie, sel::kMoviePlay, MoviePlay::Repeatedly);
    iconSetInfo(movie, sel::kMovieConcurrency, Concurrency::Perpetual);
    // A restart sets the variables to 0.
    play("var low high speed");
    ASSERT_EQ(exStoreExpression(movie, PropertyTag::MovieStartFrame, "1 + low"), Error::None);
    ASSERT_EQ(exStoreExpression(movie, PropertyTag::MovieEndFrame, "5 - high"), Error::None);
    ASSERT_EQ(exStoreExpression(movie, PropertyTag::MovieRate, "10 + speed"), Error::None);
    play("restart\nwait 250");
    ASSERT_TRUE(shownMovie(movie));
    EXPECT_EQ(shownFrame(), 2);

    // A range that leaves out its frame takes the movie to the new start, and it plays only that range.
    play("calc\nlow := 3\n.\nwait 20");
    EXPECT_EQ(shownFrame(), 3);
    std::set<int32_t> seen;
    for (int step = 0; step < 8; ++step) {
        play("wait 60");
        seen.insert(shownFrame());
    }
    EXPECT_EQ(seen, (std::set<int32_t>{3, 4}));
    play("calc\nspeed := 10\n.\neval MediaRate@\"Walk\"\nexpect 20");
    EXPECT_FALSE(shownMovie(movie)->isFinished());

    // A rate of 0 holds it on its frame, until the rate lets it go on.
    play("calc\nspeed := -10\n.\neval MediaRate@\"Walk\"\nexpect 0");
    const int32_t held = shownFrame();
    for (int step = 0; step < 4; ++step) {
        play("wait 60");
        EXPECT_EQ(shownFrame(), held);
    }
    EXPECT_FALSE(shownMovie(movie)->isFinished());
    play("calc\nspeed := 0\n.\nwait 150");
    EXPECT_NE(shownFrame(), held);
}

// Another rate plays out the plays that are left, and a movie that has played them all stays done.
TEST_F(FrameMovieIcon, APerpetualMovieKeepsItsPlaysThroughAChangeOfRate) {
    const IconId movie = addMovie();
    iconSetInfo(movie, sel::kMoviePlay, MoviePlay::FixedNumberOfTimes);
    iconSetInfo(movie, sel::kMovieConcurrency, Concurrency::Perpetual);
    play("var speed");
    ASSERT_EQ(exStoreExpression(movie, PropertyTag::MovieTimes, "2"), Error::None);
    ASSERT_EQ(exStoreExpression(movie, PropertyTag::MovieRate, "10 + speed"), Error::None);
    // Well into its second play, with three frames or less to go.
    play("restart\nwait 700");
    ASSERT_TRUE(shownMovie(movie));
    ASSERT_FALSE(shownMovie(movie)->isFinished());
    ASSERT_LE(shownFrame(), 2);
    play("calc\nspeed := 10\n.\nwait 300");
    EXPECT_TRUE(shownMovie(movie)->isFinished());
    EXPECT_EQ(shownFrame(), 4);
    play("calc\nspeed := 0\n.\nwait 300\neval MediaPlaying@\"Walk\"\nexpect 0");
    EXPECT_EQ(shownFrame(), 4);
}

// A movie that a script has paused stays on its frame through a new range, whether the range keeps its frame
// or leaves it out, and its time stands still until the script lets it go on.
TEST_F(FrameMovieIcon, APausedPerpetualMovieStaysPausedThroughANewRange) {
    const IconId movie = addMovie();
    iconSetInfo(movie, sel::kMoviePlay, MoviePlay::FixedNumberOfTimes);
    iconSetInfo(movie, sel::kMovieConcurrency, Concurrency::Perpetual);
    play("var low");
    ASSERT_EQ(exStoreExpression(movie, PropertyTag::MovieStartFrame, "1 + low"), Error::None);
    play("restart\nwait 150\neval MediaPause(IconID@\"Walk\", 1)\nwait 20");
    ASSERT_TRUE(shownMovie(movie));
    ASSERT_LE(shownFrame(), 2);
    for (const char* low : {"1", "3"}) {
        SCOPED_TRACE(low);
        play(std::string("calc\nlow := ") + low + "\n.\nwait 20");
        const int32_t moved = shownFrame();
        play("wait 300");
        EXPECT_EQ(shownFrame(), moved);
        EXPECT_FALSE(shownMovie(movie)->isFinished());
    }
    // Its one play of frames 4 and 5 is still to come.
    EXPECT_EQ(shownFrame(), 3);
    play("eval MediaPause(IconID@\"Walk\", 0)\nwait 20");
    EXPECT_FALSE(shownMovie(movie)->isFinished());
    EXPECT_EQ(shownFrame(), 3);
    play("wait 400");
    EXPECT_TRUE(shownMovie(movie)->isFinished());
    EXPECT_EQ(shownFrame(), 4);
}

TEST_F(FrameMovieIcon, ANegativeRatePlaysTheRangeBackwardsAndNoneIsFasterThanTheFastest) {
    const IconId movie = addMovie();
    iconSetInfo(movie, sel::kMoviePlay, MoviePlay::FixedNumberOfTimes);
    iconSetInfo(movie, sel::kMovieConcurrency, Concurrency::Concurrent);
    iconSetInfo(movie, sel::kMoviePlayEveryFrame, true);
    ASSERT_EQ(exStoreExpression(movie, PropertyTag::MovieRate, "-10"), Error::None);
    play("restart");
    ASSERT_TRUE(shownMovie(movie));
    std::vector<int32_t> seen{shownFrame()};
    for (int step = 0; step < 8 && !shownMovie(movie)->isFinished(); ++step) {
        play("wait 100");
        seen.push_back(shownFrame());
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{4, 3, 2, 1, 0, 0}));
    play("eval MediaRate@\"Walk\"\nexpect -10");

    ASSERT_EQ(exStoreExpression(movie, PropertyTag::MovieRate, "1000"), Error::None);
    play("restart\nwait 20\neval MediaRate@\"Walk\"\nexpect 240");
}

// A rate so slow that a frame would take longer than the clock counts, or a whole play would, holds the movie
// on its start frame, in either way of playing it.
TEST_F(FrameMovieIcon, ARateSlowerThanTheClockCountsHoldsTheMovieOnItsStartFrame) {
    const IconId movie = addMovie();
    iconSetInfo(movie, sel::kMovieConcurrency, Concurrency::Concurrent);
    iconSetInfo(movie, sel::kMoviePlay, MoviePlay::Repeatedly);
    for (const bool everyFrame : {false, true}) {
        // A frame of exactly 2^32 ms, and one a fifth of that, five of which make a play just over 2^32 ms.
        for (const std::string rate : {"1000 / 4294967296", "1000 / 858993460"}) {
            SCOPED_TRACE(rate + (everyFrame ? ", every frame" : ""));
            iconSetInfo(movie, sel::kMoviePlayEveryFrame, everyFrame);
            ASSERT_EQ(exStoreExpression(movie, PropertyTag::MovieRate, rate), Error::None);
            play("restart\nwait 100");
            ASSERT_TRUE(shownMovie(movie));
            play("wait 1000");
            EXPECT_EQ(shownFrame(), 0);
            EXPECT_FALSE(shownMovie(movie)->isFinished());
        }
    }
}

// Every frame with no rate of the icon's own is as fast as the passes come, not the movie's own 30 a second.
TEST_F(FrameMovieIcon, EveryFrameWithoutARateShowsAFrameAtEveryPass) {
    const IconId movie = addMovie();
    iconSetInfo(movie, sel::kMoviePlay, MoviePlay::FixedNumberOfTimes);
    iconSetInfo(movie, sel::kMovieConcurrency, Concurrency::Concurrent);
    iconSetInfo(movie, sel::kMoviePlayEveryFrame, true);
    ASSERT_EQ(iconPropDelete(movie, PropertyTag::MovieRate), Error::None);
    play("restart\nwait 40");
    ASSERT_TRUE(shownMovie(movie));
    EXPECT_TRUE(shownMovie(movie)->isFinished());
    EXPECT_EQ(shownFrame(), 4);
    play("eval MediaRate@\"Walk\"\nexpect 240");
}

TEST_F(FrameMovieIcon, PausingThePieceHoldsTheMovieWhereItIs) {
    const IconId movie = addMovie();
    iconSetInfo(movie, sel::kMoviePlay, MoviePlay::FixedNumberOfTimes);
    iconSetInfo(movie, sel::kMovieConcurrency, Concurrency::WaitUntilDone);
    play("restart\nwait 250");
    EXPECT_EQ(shownFrame(), 2);
    play("menu Control/Pause\nwait 1000\nmenu Control/Play\nwait 50");
    EXPECT_EQ(shownFrame(), 2);
    EXPECT_FALSE(shownMovie(movie)->isFinished());
    play("wait 200");
    EXPECT_EQ(shownFrame(), 4);
}

// In the paused piece the author picks the movie and moves it, and the next run shows it there. A movie
// whose frames are in the course keeps their size.
TEST_F(FrameMovieIcon, TheAuthorPicksAndMovesThePausedMovieByItsBodyOrItsHandles) {
    const IconId movie = addMovie();
    iconSetInfo(movie, sel::kMoviePlay, MoviePlay::Repeatedly);
    play("restart\nwait 100\nmenu Control/Pause");
    ASSERT_TRUE(shownMovie(movie));
    const Rect home = Rect::at(kMoviePlace, Size{40, 30});
    ASSERT_EQ(shownMovie(movie)->bounds(), home);
    play("window Presentation Window\nclick " + clientAt(kMiddle));
    ASSERT_TRUE(shownMovie(movie)->isSelected());

    const Point moved = kMoviePlace + Point{30, 20};
    dragOnScreen(kMiddle, kMiddle + Point{30, 20});
    EXPECT_EQ(shownMovie(movie)->bounds(), home.moved(Point{30, 20}));
    EXPECT_EQ(iconPropGetPoint(movie, PropertyTag::DisplayPosition), moved);
    EXPECT_EQ(colorAt(kMiddle), kWhite);

    // Its handles are shown, but a press on one takes the whole movie, which keeps its size.
    const Bytes stored = iconPropGet(movie, PropertyTag::InternalMovie);
    const Point corner = shownMovie(movie)->bounds().bottomRight();
    dragOnScreen(corner, corner + Point{20, 10});
    EXPECT_EQ(shownMovie(movie)->bounds(), home.moved(Point{50, 30}));
    EXPECT_EQ(iconPropGet(movie, PropertyTag::InternalMovie), stored);
    const Point last = moved + Point{20, 10};

    play("restart\nwait 100");
    ASSERT_TRUE(shownMovie(movie));
    EXPECT_EQ(shownMovie(movie)->bounds(), (Rect::at(last, Size{40, 30})));
}

TEST_F(FrameMovieIcon, TheLearnerDragsAMovableMovie) {
    const IconId movie = addMovie();
    iconSetInfo(movie, sel::kMoviePlay, MoviePlay::Repeatedly);
    iconSetInfo(movie, sel::kMovable, Movable::OnScreen);
    play("restart\nwait 100");
    dragOnScreen(kMiddle, kMiddle + Point{60, 40});
    ASSERT_TRUE(shownMovie(movie));
    EXPECT_EQ(shownMovie(movie)->bounds().topLeft(), (kMoviePlace + Point{60, 40}));
    EXPECT_NE(colorAt(kMiddle + Point{60, 40}), kWhite);
    EXPECT_EQ(colorAt(kMiddle), kWhite);
}

TEST_F(FrameMovieIcon, AResumedRunShowsTheMovieAtItsFrameAndPlaysOnAsItWas) {
    iconSetInfo(topIcon(kCourseFile), sel::kResumeOnReturn, true);
    const IconId movie = addMovie();
    iconSetInfo(movie, sel::kMoviePlay, MoviePlay::FixedNumberOfTimes);
    iconSetInfo(movie, sel::kMovieConcurrency, Concurrency::WaitUntilDone);
    iconSetInfo(movie, sel::kMovieMode, MovieMode::Transparent);
    addDisplay("After", {colorBox(Rect{100, 100, 120, 120}, kRed)});
    const std::string course = folder.hostPath("resumed.c6p");
    play("save " + course + "\nrestart\nwait 100");
    play("eval MediaPause(IconID@\"Walk\", 1)\neval MediaSeek(IconID@\"Walk\", 3)\nsave " + course);

    restartApplication();
    play("open " + course + "\nwait 300");
    const IconId resumed = iconFindByTitle(kCourseFile, "Walk");
    ASSERT_TRUE(shownMovie(resumed));
    EXPECT_TRUE(shownMovie(resumed)->isPaused());
    EXPECT_EQ(shownFrame(), 2);
    play("eval MediaPosition@\"Walk\"\nexpect 3");
    EXPECT_NE(colorAt({110, 110}), kRed);

    // It goes on from there, and the flow that waited for it goes on once it has played.
    play("eval MediaPause(IconID@\"Walk\", 0)\nwait 150");
    EXPECT_EQ(shownFrame(), 3);
    play("wait 400");
    EXPECT_TRUE(shownMovie(resumed)->isFinished());
    EXPECT_EQ(shownFrame(), 4);
    EXPECT_EQ(colorAt({110, 110}), kRed);

    // What was saved before movies kept their playing holds only the place: the movie plays from its start.
    const DisplayObjectPtr earlier = exMakeBlankObject(ObjectKind::Movie, resumed);
    ASSERT_TRUE(earlier);
    ByteWriter place;
    ASSERT_EQ(shownMovie(resumed)->DisplayObject::saveState(place), Error::None);
    ByteReader in(place.view());
    ASSERT_EQ(earlier->restoreState(in, resumed), Error::None);
    auto* fresh = dynamic_cast<FrameMovieObject*>(earlier.get());
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->bounds(), shownMovie(resumed)->bounds());
    EXPECT_EQ(fresh->currentFrame(), 0);
    EXPECT_FALSE(fresh->isFinished());
}

TEST_F(FrameMovieIcon, TheImportOptionsGiveFullFramesAndBlackAsTheTransparentColour) {
    const std::string first = test::writeBitmapSequence(folder.hostPath(), "full", {.frames = 3});
    const IconId icon = TestCourse::add(IconType::Movie, "Full");
    const MovieImported imported = movImportIntoIcon(
        icon, {.file = fileRefFromHost(first), .settings = {.blackTransparent = true, .fullFrames = true}});
    ASSERT_EQ(imported.result, MovieImportResult::Done);
    EXPECT_TRUE(iconGetInfo(icon, sel::kMovieBlackIsTransparent));
    const std::optional<ChunkList> list = iconRecordListGet(icon);
    ASSERT_TRUE(list);
    const std::optional<FrameMovieHeader> header =
        FrameMovieHeader::decode(*rmCopyRecord(chunkRecordId(*list, kFrameMovieHeaderChunk)));
    ASSERT_TRUE(header);
    EXPECT_TRUE(header->keyFramesOnly);
    for (const FrameEntry& frame : header->frames) EXPECT_TRUE(frame.flags.has(FrameFlag::KeyFrame));
}

// Without a movie importer that loads, the import tells whether none is installed or the installed ones do
// not load, and the icon stays without a movie.
TEST_F(FrameMovieIcon, WithoutAnImporterThatLoadsTheImportSaysWhetherNoneIsInstalled) {
    const std::string first = test::writeBitmapSequence(folder.hostPath(), "none", {.frames = 2});
    const IconId icon = TestCourse::add(IconType::Movie, "None");
    {
        const FixtureModules none{};
        EXPECT_EQ(movImportIntoIcon(icon, {.file = fileRefFromHost(first)}).result,
                  MovieImportResult::NoImporters);
    }
    {
        const FixtureModules unloadable{"no_types.imm"};
        EXPECT_EQ(movImportIntoIcon(icon, {.file = fileRefFromHost(first)}).result,
                  MovieImportResult::NoMemory);
    }
    EXPECT_EQ(movIconKind(icon), MovieKind::None);
}

TEST_F(FrameMovieIcon, CancellingTheProgressStopsTheImportSilentlyAndLeavesNoRecords) {
    const std::string first = test::writeBitmapSequence(folder.hostPath(), "long", {.frames = 12});
    const IconId icon = TestCourse::add(IconType::Movie, "Long");
    const size_t before = rmRecordCount(kCourseFile);
    AlertRecorder alerts;
    // The import shows its frames in this dialog, whose Cancel is pressed before the first.
    ASSERT_TRUE(thermOpen("Importing", 0, 1));
    injectClickOn(dlgItem(thermWindow(), kCancelItem));
    EXPECT_EQ(movImportIntoIcon(icon, {.file = fileRefFromHost(first)}).result, MovieImportResult::Cancelled);
    thermClose();
    EXPECT_TRUE(alerts.shown().empty());
    EXPECT_EQ(rmRecordCount(kCourseFile), before);
    EXPECT_FALSE(iconPropHas(icon, PropertyTag::InternalMovie));
}

TEST_F(FrameMovieIcon, AnFlcWithAPaletteChangeKeepsItsFramesItsRateAndAKeyFrameWhereThePaletteChanges) {
    const auto [icon, imported, property] =
        importFlic({.frames = 6, .paletteChangeAt = 3, .millisecondsPerFrame = 50}, "spin");
    ASSERT_EQ(imported.result, MovieImportResult::Done);
    EXPECT_DOUBLE_EQ(imported.framesPerSecond, 20);
    ASSERT_TRUE(property);
    EXPECT_EQ(property->frameCount, 6);
    EXPECT_EQ(property->framesPerSecond, 20);

    std::optional<FrameMoviePlayer> player = FrameMoviePlayer::open(icon);
    ASSERT_TRUE(player);
    const FrameMovieHeader& header = player->header();
    // The loop frame that leads from the last frame back to the first brings the first palette back.
    ASSERT_EQ(header.frames.size(), 7u);
    EXPECT_EQ(header.palettes.size(), 3u);
    EXPECT_TRUE(header.frames[6].flags.has(FrameFlag::LoopFrame | FrameFlag::NewPalette));
    EXPECT_TRUE(header.frames[0].flags.has(FrameFlag::KeyFrame | FrameFlag::NewPalette));
    EXPECT_FALSE(header.frames[1].flags.hasAny(FrameFlag::KeyFrame | FrameFlag::NewPalette));
    EXPECT_TRUE(header.frames[3].flags.has(FrameFlag::NewPalette));
    EXPECT_EQ(header.frames[3].palette, 1);
    for (const int32_t frame : {0, 2, 3, 5, 1}) {
        SCOPED_TRACE(frame);
        ASSERT_TRUE(player->decode(frame));
        const Bitmap& picture = player->frameBitmap();
        EXPECT_EQ(picture.colorAt({picture.width() / 2, picture.height() / 2}).toHex(),
                  test::movieFrameColor(frame));
    }
}

TEST_F(FrameMovieIcon, AnFlcOfLessThanAFrameASecondKeepsTheSlowestWholeRate) {
    const auto [icon, imported, property] = importFlic({.frames = 3, .millisecondsPerFrame = 2000}, "slides");
    ASSERT_EQ(imported.result, MovieImportResult::Done);
    EXPECT_DOUBLE_EQ(imported.framesPerSecond, 0.5);
    ASSERT_TRUE(property);
    EXPECT_EQ(property->framesPerSecond, 1);
}

// A speed beyond any use is none: the frames come in all the same, at the slowest whole rate.
TEST_F(FrameMovieIcon, AnFlcWhoseSpeedIsBeyondAnyUseComesInWithItsFrames) {
    AlertRecorder alerts;
    const auto [icon, imported, property] = importFlic({.frames = 3, .millisecondsPerFrame = -1}, "ages");
    EXPECT_TRUE(alerts.shown().empty()) << alerts.lastText();
    ASSERT_EQ(imported.result, MovieImportResult::Done);
    ASSERT_TRUE(property);
    EXPECT_EQ(property->frameCount, 3);
    EXPECT_EQ(property->framesPerSecond, 1);
}

TEST_F(FrameMovieIcon, AStoredMovieWhoseFramesAreNotEightBitIsToldAsDamagedAndNotShown) {
    const IconId movie = addMovie();
    ASSERT_EQ(test::giveStoredFramesBitCount(movie, 24), Error::None);

    AlertRecorder alerts;
    play("restart\nwait 100");
    EXPECT_FALSE(shownMovie(movie));
    ASSERT_EQ(alerts.shown().size(), 1u);
    EXPECT_NE(alerts.lastText().find("Walk"), std::string::npos) << alerts.lastText();
}

TEST_F(FrameMovieIcon, FramesOfMoreThanEightBitsAreRefusedAndTheIconKeepsItsMovie) {
    const IconId movie = addMovie();
    const Bytes before = iconPropGet(movie, PropertyTag::InternalMovie);
    const std::string first = test::writeBitmapSequence(
        folder.hostPath(), "deep", test::FrameMovieSpec{.frames = 2, .bitsPerPixel = 24});
    AlertRecorder alerts;
    EXPECT_EQ(movImportIntoIcon(movie, {.file = fileRefFromHost(first)}).result, MovieImportResult::Failed);
    ASSERT_EQ(alerts.shown().size(), 1u);
    EXPECT_EQ(alerts.lastText(),
              "Unable to import \"deep01.bmp\". It appears that the file contents do not match the file type "
              "implied by its extension.");
    EXPECT_EQ(iconPropGet(movie, PropertyTag::InternalMovie), before);
    play("eval MediaLength@\"Walk\"\nexpect 5");
}

}  // namespace
}  // namespace loom
