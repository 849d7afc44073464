/*
 * Runs the engine's transitions and checks the pixels on the screen while an effect is under way,
 * the picture it leaves, and the time it takes by the fixture's clock. The first tests drive
 * effects between bare bitmaps; later ones display and erase icons or jump between files and look
 * at the window. Looking in mid-effect goes through the sound poll hook, which after() wraps
 * around a single action, so after() has to come just before the operation whose middle is wanted.
 */
#include "engine/executors/display_icon.h"
#include "engine/objects/object_erasing.h"
#include "engine/presentation/presentation_window.h"
#include "engine/transitions/effect_plans.h"
#include "engine/transitions/picture_snapshot.h"
#include "engine/transitions/transition_effects.h"
#include "graphics/screen/host.h"
#include "platform/windows/message_queue.h"
#include "support/presentation_test.h"

namespace loom {
namespace {

using enum Transition;

// The effects that can be run from one bitmap to another on their own. The zooms and plug-ins are
// tested further down through icons that are displayed or erased.
constexpr Transition kEffects[] = {Spiral,        BuildUp,      BuildDown, BuildToRight,       BuildToLeft,
                                   IrisIn,        IrisOut,      Fade,      VenetianBlind,      VerticalBlind,
                                   BarnDoorClose, BarnDoorOpen, Mosaic,    Transition::Pattern};

class Transitions : public PresentationTest {
protected:
    Transitions() { play("menu Window/Presentation"); }
    // The hook that after() installs refers to this fixture, so it has to be replaced before the
    // fixture goes.
    ~Transitions() override { screenHooks().pollSound = soundPoll_; }

    /// Calls `action` once, when an effect has run for that long.
    void after(uint64_t milliseconds, std::function<void()> action) {
        // The due time counts from this call, not from the start of an effect. The hook found at
        // construction is still called first at each poll. std::exchange empties the action before
        // running it, so a poll from inside the action cannot start it again.
        screenHooks().pollSound = [this, due = clock.ticks() + milliseconds, action]() mutable {
            if (soundPoll_) soundPoll_();
            if (clock.ticks() >= due && action) std::exchange(action, {})();
        };
    }

    static void pressEscape() { injectKeyStroke({VirtualKey::Escape, {}}); }

    uint64_t timeOf(const std::function<void()>& action) {
        const uint64_t start = clock.ticks();
        action();
        return clock.ticks() - start;
    }

private:
    // Initialised before the constructor's body runs, so the destructor puts back the hook from
    // before the fixture's own work.
    const std::function<void()> soundPoll_ = screenHooks().pollSound;
};

TEST_F(Transitions, EveryEffectCopiesExactlyItsRectangleInItsTime) {
    constexpr Size kSizes[] = {{299, 299}, {320, 97}, {61, 240}, {1, 1}, {2, 150}, {150, 3}};
    constexpr Size kCanvas{340, 320};
    const Bitmap source(kCanvas);
    source.fill(kRed);
    for (const Transition id : kEffects) {
        for (const Size size : kSizes) {
            for (const int chunk : {0, 65, 112, 127, 128}) {
                SCOPED_TRACE(testing::Message()
                             << raw(id) << ' ' << size.width << 'x' << size.height << ' ' << chunk);
                const Rect rect = Rect::at({7, 11}, size);
                // Whole canvases are compared, so a pixel drawn outside the rectangle fails just
                // as one missing inside it does.
                const Bitmap target(kCanvas), expected(kCanvas);
                for (int y = rect.top; y < rect.bottom; ++y) {
                    std::fill_n(expected.row(y) + rect.left, size.width, pixelOf(kRed));
                }
                const uint64_t time = timeOf([&] {
                    EXPECT_TRUE(transRunEffect(OwnedDc(target), OwnedDc(source), rect, id, {chunk, 90}));
                });
                ASSERT_TRUE(samePixels(target, expected));
                // The time must be the full 90 for each size and chunk, even for a single pixel
                // that cannot be divided into steps.
                ASSERT_EQ(time, 90u);
            }
        }
    }
}

TEST_F(Transitions, EffectsBeginWhereTheirNamesSay) {
    // With 10 as the last argument a strip is a tenth of the side it crosses: 80 / 10 = 8 rows for
    // BuildUp, which starts at 80 - 8 = 72, and 100 / 10 = 10 columns for BuildToLeft, which
    // starts at 90.
    constexpr Rect kRect{0, 0, 100, 80};
    const std::pair<Transition, Rect> cases[] = {
        {BuildUp, {0, 72, 100, 80}},     {BuildDown, {0, 0, 100, 8}},     {BuildToRight, {0, 0, 10, 80}},
        {BuildToLeft, {90, 0, 100, 80}}, {IrisIn, {0, 0, 100, 8}},        {IrisOut, {36, 36, 64, 44}},
        {BarnDoorClose, {0, 0, 10, 80}}, {BarnDoorOpen, {40, 0, 50, 80}}, {VenetianBlind, {0, 0, 100, 1}},
        {VerticalBlind, {0, 0, 1, 80}},  {Spiral, {0, 0, 10, 10}}};
    // Looks at the first rectangle of the first step only; for an effect that works from two sides
    // the other side goes unchecked here.
    for (const auto& [id, first] : cases)
        EXPECT_EQ(transPlanEffect(id, kRect, 10).steps[0][0], first) << raw(id);
}

TEST_F(Transitions, EveryTransitionOfADisplayIsGradualTakesItsTimeAndEndsOnEsc) {
    const IconId icon =
        addDisplay("Boxes", {colorBox({40, 30, 341, 229}, kRed), colorBox({100, 90, 160, 150}, kBlue)});
    const Bitmap before = shown();
    // Both calls are timed together because a zoom runs inside exDisplayIcon, while other effects
    // may wait for exUpdateScreen.
    const auto display = [&] {
        exDisplayIcon(icon);
        exUpdateScreen();
    };
    // Clearing the transition first makes the erase immediate, so it takes nothing from the time
    // measured next. A failing ASSERT leaves this lambda, not the test.
    const auto eraseAtOnce = [&] {
        exClearTransition();
        exObjectErase(icon);
        exUpdateScreen();
        ASSERT_TRUE(samePixels(shown(), before));
    };
    display();
    const Bitmap complete = shown();
    ASSERT_EQ(colorAt({120, 100}), kBlue);

    for (const NamedTransition& entry : transMenuEntries(TransitionMenu::Display)) {
        if (entry.id == None) continue;
        SCOPED_TRACE(entry.name);
        setTransition(icon, entry.id);
        const uint64_t duration = transBuiltinDefaults(entry.id).params.durationMs;

        eraseAtOnce();
        // Stays empty if the action is not called during the effect, and the check below then
        // fails.
        Bitmap halfway;
        after(duration * 6 / 10, [&] { halfway = shown(); });
        // A zoom is whole one step before its last step of timing is due.
        EXPECT_EQ(timeOf(display), transIsZoom(entry.id) ? duration * 11 / 12 : duration);
        EXPECT_TRUE(samePixels(shown(), complete));
        EXPECT_TRUE(halfway && !samePixels(halfway, before) && !samePixels(halfway, complete));

        eraseAtOnce();
        // With a duration of 500, Escape comes after 100 and the effect must end before 166.
        // Cancelling still leaves the complete picture.
        after(duration / 5, pressEscape);
        EXPECT_LT(timeOf(display), duration / 3);
        EXPECT_TRUE(samePixels(shown(), complete));
        // The effect has to take the key out of the queue, or the course would receive it as input
        // afterwards.
        EXPECT_FALSE(peekMessage({.range = Msg::KeyDown}));
    }
}

TEST_F(Transitions, ABlindWithoutSettingsHasTenSlatsAlsoInAWideWindow) {
    ASSERT_TRUE(simResizeContent({1920, 400}));
    ASSERT_EQ(simContentSize().width, 1920);
    const IconId icon = addDisplay("Wall", {colorBox({0, 0, 1920, 400}, kRed)});
    setTransition(icon, VerticalBlind);
    std::vector<Color> firstStep;
    // The second of ten steps is due after 200 ms; by then the first has drawn every tenth column.
    after(150, [&] {
        for (const int x : {0, 10, 1910, 5, 15}) firstStep.push_back(colorAt({x, 200}));
    });
    exDisplayIcon(icon);
    exUpdateScreen();
    // Columns 0, 10 and 1910 each begin a group of ten and are drawn by the first step; 5 and 15
    // lie inside their groups and are still white.
    EXPECT_EQ(firstStep, (std::vector<Color>{kRed, kRed, kRed, kWhite, kWhite}));
    EXPECT_EQ(colorAt({15, 200}), kRed);
}

TEST_F(Transitions, AZoomGrowsOutOfTheCentreInWholeSteps) {
    // 301 by 199 pixels: with the usual smoothness each step adds 9 on every side that grows.
    const IconId icon = addDisplay("Box", {colorBox({40, 30, 341, 229}, kRed)});
    // The first step lies 89 pixels inside the box: 40 + 89 = 129, 30 + 89 = 119, 341 - 89 = 252
    // and 229 - 89 = 140. The zoom from a line keeps the full width and is inset only above and
    // below.
    const struct {
        Transition id;
        Rect firstStep;
    } cases[] = {{ZoomFromPoint, {129, 119, 252, 140}}, {ZoomFromLine, {40, 119, 341, 140}}};
    for (const auto& [id, first] : cases) {
        SCOPED_TRACE(raw(id));
        setTransition(icon, id);
        const Bitmap before = shown();
        std::vector<Color> seen;
        // A twelfth of 500 is about 42, so 60 falls after the first step and before the second at
        // about 83. Right and bottom edges are exclusive, hence the - 1 for the points inside.
        after(60, [&] {
            for (const Point at : {first.topLeft(), Point{first.right - 1, first.bottom - 1}, first.center(),
                                   Point{first.left - 1, first.top}, Point{first.left, first.top - 1},
                                   Point{first.right, first.bottom - 1}})
                seen.push_back(colorAt(at));
        });
        // 500 * 11 / 12 is 458 in whole numbers. The zoom is over when exDisplayIcon returns,
        // without an exUpdateScreen.
        EXPECT_EQ(timeOf([&] { exDisplayIcon(icon); }), 458u);
        EXPECT_EQ(seen, (std::vector<Color>{kRed, kRed, kRed, kWhite, kWhite, kWhite}));
        exUpdateScreen();
        EXPECT_EQ(colorAt({40, 30}), kRed);
        exClearTransition();
        exObjectErase(icon);
        exUpdateScreen();
        ASSERT_TRUE(samePixels(shown(), before));
    }
}

TEST_F(Transitions, ErasingZoomsAway) {
    const IconId icon = addDisplay("Box", {colorBox({40, 30, 340, 230}, kRed)});
    const IconId eraser = TestCourse::add(IconType::Erase);
    setTransition(eraser, ZoomFromPoint);
    const Bitmap before = shown();
    exDisplayIcon(icon);

    // No exUpdateScreen is needed before this: setting another transition first brings the pending
    // box to the screen.
    exSetTransition(ZoomFromPoint, eraser);
    after(250, [] {
        EXPECT_EQ(colorAt({45, 130}), kWhite);
        EXPECT_EQ(colorAt({190, 130}), kRed);
    });
    // Zooming away uses the whole 500, unlike zooming in, which ends at 458.
    EXPECT_EQ(timeOf([&] { exObjectErase(icon); }), 500u);
    exUpdateScreen();
    EXPECT_TRUE(samePixels(shown(), before));
}

TEST_F(Transitions, ATallPictureZoomsToAPointThroughAnEmptyWidth) {
    // Its width runs out long before its height does.
    const IconId icon = addDisplay("Pole", {colorBox({100, 20, 130, 300}, kRed)});
    const IconId eraser = TestCourse::add(IconType::Erase);
    setTransition(eraser, ZoomFromPoint);
    const Bitmap before = shown();
    exDisplayIcon(icon);
    exUpdateScreen();
    exSetTransition(ZoomFromPoint, eraser);
    Color late = kBlack;
    // The pole is 30 wide and 280 high, so an equal inset on all sides uses up the width at 15 but
    // the height only at 140. At 400 of 500 the middle must be white, not drawn from a rectangle
    // with a negative width.
    after(400, [&] { late = colorAt({115, 160}); });
    EXPECT_EQ(timeOf([&] { exObjectErase(icon); }), 500u);
    EXPECT_EQ(late, kWhite);
    exUpdateScreen();
    EXPECT_TRUE(samePixels(shown(), before));
}

TEST_F(Transitions, AnEffectOverTheWholeWindowLeavesObjectsThatAreDirectToScreen) {
    const IconId onTop = addDisplay("On top", {colorBox({400, 300, 450, 350}, kGreen)});
    iconSetInfo(onTop, sel::kDirectToScreen, true);
    const IconId next = addDisplay("Next", {colorBox({10, 10, 50, 50}, kRed)});
    setTransition(next, VenetianBlind);
    // The direct-to-screen icon goes up first, so the blind for the next icon runs over a window
    // that already holds it.
    exDisplayIcon(onTop);
    exDisplayIcon(next);
    exUpdateScreen();
    EXPECT_EQ(colorAt({420, 320}), kGreen);
    EXPECT_EQ(colorAt({20, 20}), kRed);
}

TEST_F(Transitions, ChangesGoThroughTheTransitionThatWasPendingForThem) {
    const IconId first = addDisplay("First", {colorBox({10, 10, 50, 50}, kRed)});
    const IconId second = addDisplay("Second", {colorBox({60, 10, 90, 50}, kBlue)});
    setTransition(first, BuildUp);
    setTransition(second, BuildUp);
    exDisplayIcon(first);
    exDisplayIcon(second);
    EXPECT_EQ(colorAt({20, 20}), kWhite) << "the same transition shows both at once";

    // While the transition is kept, exClearTransition leaves the pending one in place.
    exKeepTransition(true);
    exClearTransition();
    EXPECT_EQ(exPendingTransition(), BuildUp);

    // Switching to Mosaic first runs the pending BuildUp for both boxes, which takes the 500.
    // Nothing is left for Mosaic, so the update after it takes no time.
    EXPECT_EQ(timeOf([&] { exSetTransition(Mosaic, second); }), 500u);
    EXPECT_EQ(colorAt({70, 20}), kBlue);
    EXPECT_EQ(timeOf(exUpdateScreen), 0u) << "nothing has changed";
}

TEST_F(Transitions, AMissingPlugInIsReportedOnceAndCopiesPlainly) {
    const IconId icon = addDisplay("Box", {colorBox({10, 10, 50, 50}, kRed)});
    setTransition(icon, PlugIn);
    ASSERT_EQ(iconPropSetString(icon, PropertyTag::TransitionName, "Swirl"), Error::None);
    testing::internal::CaptureStdout();
    for (int time = 0; time < 2; ++time) {
        exObjectErase(icon);
        exDisplayIcon(icon);
        exUpdateScreen();
    }
    const std::string alerts = testing::internal::GetCapturedStdout();
    EXPECT_NE(alerts.find("Swirl"), std::string::npos);
    // The first and last positions agree only if the name occurs once over both rounds; the line
    // before rules out that it is missing.
    EXPECT_EQ(alerts.find("Swirl"), alerts.rfind("Swirl"));
    EXPECT_EQ(colorAt({20, 20}), kRed);
    EXPECT_EQ(transIconTransitionName(icon), "(missing)");
}

TEST_F(Transitions, AFileThatReturnsShowsItsCallerThroughItsReturnTransition) {
    play("new\nbuild\n display Night box=0,0,90,90\n wait Read click\n calc Back: Quit(0)\n.");
    // The return transition belongs to the top icon of the called file, so it has to be set before
    // that file is saved.
    setTransition(topIcon(kCourseFile), BuildDown);
    play("save " + folder.hostPath("Called.c6p"));
    play(R"(new
build
  display Sky box=0,0,90,90 color=0000FF
  calc Go: JumpFileReturn("Called")
  wait Here click
.
save )" + folder.hostPath("Caller.c6p") +
         "\nrestart\nposition\nexpect Read");

    Color halfWay;
    after(250, [&] { halfWay = colorAt({50, 50}); });
    // Dividing by 100 accepts 500 to 599, which leaves room for time the script itself takes.
    EXPECT_EQ(timeOf([this] { play("click 200 200\nposition\nexpect Here"); }) / 100, 5u);
    EXPECT_EQ(halfWay, kBlue);
}

TEST_F(Transitions, AFileJumpedToComesInOverTheWholePictureThroughItsFirstTransition) {
    play(
        "new\nbuild\n display Small box=200,200,300,300 color=00A000 transition=9\n wait There "
        "click\n.\nsave " +
        folder.hostPath("Target.c6p"));
    play(R"(new
build
  display Whole box=0,0,640,400 color=0000FF
  wait Start click
  calc Go: JumpFile("Target")
.
save )" + folder.hostPath("Caller.c6p") +
         "\nrestart\nposition\nexpect Start");

    // Black is neither of the expected colours, so an action that is not called shows up as a
    // failure.
    Color top = kBlack, bottom = kBlack;
    after(transBuiltinDefaults(BuildDown).params.durationMs / 4, [&] {
        top = colorAt({50, 10});
        bottom = colorAt({50, 350});
    });
    play("click 400 300\nposition\nexpect There");
    EXPECT_EQ(top, kWhite);
    EXPECT_EQ(bottom, kBlue) << "the picture that was there stays until the transition reaches it";
    EXPECT_EQ(colorAt({50, 350}), kWhite);
    EXPECT_EQ(colorAt({250, 250}), kGreen);
}

TEST_F(Transitions, BothKindsOfSnapshotScaleThePicture) {
    const IconId icon =
        addDisplay("Flag", {colorBox({100, 50, 140, 90}, kRed), colorBox({140, 50, 180, 90}, kBlue)});
    for (const auto mode : {PictureSnapshot::Mode::Direct, PictureSnapshot::Mode::Bitmap}) {
        const Bitmap canvas({60, 30});
        canvas.fill(kGreen);
        // The picture is 80 by 40 and is drawn at half size into 40 by 20, so the border between
        // red and blue falls at column 30. Column 52 is outside the target and keeps the canvas
        // colour.
        PictureSnapshot::ofIcon(icon, mode)->draw(OwnedDc(canvas), {10, 5, 50, 25});
        EXPECT_EQ(canvas.colorAt({12, 7}), kRed);
        EXPECT_EQ(canvas.colorAt({47, 22}), kBlue);
        EXPECT_EQ(canvas.colorAt({52, 22}), kGreen);
    }
}

}  // namespace
}  // namespace loom
