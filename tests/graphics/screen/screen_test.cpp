#include <gtest/gtest.h>

#include "graphics/display/picture_objects.h"
#include "graphics/picture/pig_draw.h"
#include "platform/drawing/shapes.h"
#include "platform/windows/placement.h"
#include "support/alert_recorder.h"
#include "support/sample_picture.h"
#include "support/test_screen.h"

namespace loom {
namespace {

constexpr Color kGreen = Color::hex(0x00FF00);

struct CountingObject : DisplayObject {
    using DisplayObject::DisplayObject;
    int draws = 0;
    std::function<void()> whileDrawing = [] {};

    // Counts a draw when the bounds meet the area being painted, and paints nothing, so whatever
    // lies below stays visible. The hook runs in either case.
    void draw(PaintPass& pass) override {
        if (pass.clipTo(bounds())) ++draws;
        whileDrawing();
    }
};

CountingObject& showCounter(const Rect& rect, ScreenLayers layer = ScreenLayer::Middle) {
    return static_cast<CountingObject&>(TestScreen::show(std::make_shared<CountingObject>(rect), layer));
}

TEST(RectLists, MergeWhatIsNearerThanTheSlack) {
    RectList list;
    // The empty rectangle is left out. From 10 to 30 is a gap of 20, which stays; from 40 to 59 is
    // 19, which is closed to give {30, 0, 70, 10}.
    for (const Rect rect : {Rect{}, Rect{0, 0, 10, 10}, Rect{30, 0, 40, 10}, Rect{59, 0, 70, 10}}) {
        rlistAddRect(list, rect);
    }
    EXPECT_EQ(list, (RectList{{0, 0, 10, 10}, {30, 0, 70, 10}}));
    // {30, 0, 70, 10} reaches beyond 50, so it counts as outside and is kept whole, not cut.
    EXPECT_EQ(rlistSplit(list, {0, 0, 50, 50}).outside, (RectList{{30, 0, 70, 10}}));

    // The last rectangle lies 15 from each of the first two and joins them into {0, 0, 60, 10},
    // although they are 40 apart themselves.
    RectList chain{{0, 0, 10, 10}, {50, 0, 60, 10}, {200, 0, 210, 10}, {25, 0, 35, 10}};
    rlistCoalesce(chain);
    EXPECT_EQ(chain, (RectList{{0, 0, 60, 10}, {200, 0, 210, 10}}));

    const OwnedDc dc(Bitmap({300, 300}));
    // With this origin logical (100, 50) is device (0, 0), so the area selected next has the
    // device bounds {0, 0, 100, 100}. The failing call after it, whose limit lies below the whole
    // chain, must leave that clip as it was.
    dcSetWindowOrg(dc, {100, 50});
    ASSERT_TRUE(rlistSelectClip({{100, 50, 200, 150}}, dc));
    EXPECT_FALSE(rlistSelectClip(chain, {0, 100, 9, 109}, dc));
    EXPECT_EQ(clipRegion(dc)->bounds(), (Rect{0, 0, 100, 100}));
}

TEST(PresentationScreen, ChangesLeaveTheSamePixelsAsAFullRepaintWithAnyBuffering) {
    for (const auto buffering :
         {ScreenBuffering::None, ScreenBuffering::OneBuffer, ScreenBuffering::TwoBuffers}) {
        SCOPED_TRACE(raw(buffering));
        const TestScreen screen({300, 300});
        ASSERT_EQ(screenSetBuffering(buffering), buffering);
        screenSetBackgroundColor(kGreen);
        DisplayObject& low = screen.show(colorBox({0, 0, 60, 60}, kSampleRed), ScreenLayer::Background);
        DisplayObject& middle = screen.show(colorBox({40, 40, 100, 100}, kSampleBlue));
        DisplayObject& other = screen.show(colorBox({50, 50, 120, 120}, kWhite));
        DisplayObject& top = screen.show(colorBox({90, 90, 150, 150}, kBlack), ScreenLayer::Top);
        EXPECT_EQ(screen.painted().colorAt({45, 45}), kSampleBlue);
        EXPECT_EQ(screen.painted().colorAt({200, 200}), kGreen);

        const std::function<void()> changes[] = {
            [&] {
                low.invalidate(), low.setBounds({30, 30, 140, 140}), low.invalidate();
            },
            [&] { dispListRestack(screenList(), middle.id()); },
            [&] { dispListRestack(screenList(), middle.id(), other.id()); },
            [&] { middle.setSelected(true); },
            [&] { middle.setSelected(false); },
            [&] {
                low.setLayer(ScreenLayer::Middle), low.invalidate(), low.setBounds({0, 0, 70, 70}),
                    low.invalidate();
            },
            [&] { top.setLayer(ScreenLayer::Background); },
            [&] { other.setLayer({}); },
            [&] { middle.erase(); },
        };
        // The changes build on one another: each starts from the state the previous one left, and
        // the last erases one of the four objects.
        for (const auto& change : changes) {
            SCOPED_TRACE(&change - changes);
            // painted() also carries out pending updates, which is why the screen is dirty before
            // the second call and not after it. The clones keep these pixels from being changed by
            // later painting.
            const Bitmap before = screen.painted().clone();
            change();
            EXPECT_TRUE(screenIsDirty());
            const Bitmap after = screen.painted().clone();
            EXPECT_FALSE(screenIsDirty());
            // With fewer buffers, layers are painted together and a change of layer may not show.
            if (buffering == ScreenBuffering::TwoBuffers) {
                EXPECT_FALSE(std::ranges::equal(after.pixels(), before.pixels()));
            }
            // Invalidating the whole client area from the lowest layer forces a full repaint, the
            // reference for the partial one.
            screenInvalidate(screenClientRect(), ScreenLayer::Background);
            EXPECT_TRUE(std::ranges::equal(after.pixels(), screen.painted().pixels()));
        }
        EXPECT_EQ(screenList().size(), 3u);
    }
}

TEST(PresentationScreen, OnlyTheChangedAreaAndLayersArePainted) {
    const TestScreen screen;
    const CountingObject& below = showCounter({0, 0, 640, 480}, ScreenLayer::Background);
    const CountingObject& far = showCounter({400, 400, 450, 450});
    const CountingObject& above = showCounter({0, 0, 640, 480}, ScreenLayer::Top);
    DisplayObject& moved = screen.show(colorBox({10, 10, 20, 20}, kBlack));
    screenFlushUpdates();
    // Green written straight to the window marks what is not repainted. The old and new places
    // together span x 10 to 25 and y 10 to 20, so 150 of the 307,200 pixels lose it.
    fillRect(screenGetDC(), {0, 0, 640, 480}, kGreen);

    moved.invalidate();
    moved.setBounds({15, 10, 25, 20});
    moved.invalidate();
    EXPECT_EQ(std::ranges::count(screen.painted().pixels(), pixelOf(kGreen)), 640 * 480 - 15 * 10);
    // The first flush draws each object once. The move then spares below, which is in a lower
    // layer, and far, which is outside the changed area; above lies over it and is drawn again.
    EXPECT_EQ((std::array{below.draws, far.draws, above.draws}), (std::array{1, 1, 2}));
}

TEST(PresentationScreen, AResizedOrUncoveredWindowIsPaintedAgain) {
    const TestScreen screen({100, 100});
    screen.show(colorBox({50, 50, 200, 200}, kSampleRed), ScreenLayer::Background);
    screenFlushUpdates();
    resizeWindow(screenWindow(), {300, 300});
    screenUpdateClientRect();
    EXPECT_EQ(screen.painted().colorAt({150, 150}), kSampleRed);

    // Clears what the system still holds to be painted, so that the request below covers {60, 60,
    // 70, 70} alone and the red at (65, 65) comes from it.
    validateWindow(screenWindow());
    fillRect(screenGetDC(), {0, 0, 300, 300}, kGreen);
    invalidateRect(screenWindow(), {60, 60, 70, 70});
    EXPECT_EQ(screen.painted().colorAt({65, 65}), kSampleRed);
}

TEST(PresentationScreen, ATransitionTakesThePlaceOfTheCopyAndMayRemoveItself) {
    const TestScreen screen;
    screen.show(colorBox({10, 10, 20, 20}, kSampleRed));
    screenSetTransition([](const RectList& areas, Dc buffer, Dc window, const Rect&) {
        // The transition is replaced while it is still running, so the function has to stay alive
        // until it returns.
        screenSetTransition({});
        EXPECT_EQ(dcBitmap(buffer).colorAt({15, 15}), kSampleRed);
        // This paints the window alone. Had the screen copied the buffer afterwards, the red would
        // be back at (15, 15).
        rlistFill(areas, window, Brush::solid(kGreen));
    });
    EXPECT_EQ(screen.painted().colorAt({15, 15}), kGreen);
    EXPECT_FALSE(screenHasTransition());
}

/// Stands for a movie: it hides its bounds and shows another colour at each frame.
struct FramesBox : DisplayObject {
    using DisplayObject::DisplayObject;
    Color color = kSampleRed;
    ScreenLayers drawnIn;  ///< The layers of the pass that drew it last.

    bool coversBounds() const override { return isShown(); }
    bool mayDrawOnWindow() const override { return true; }
    void draw(PaintPass& pass) override {
        if (!pass.clipTo(bounds())) return;
        fillRect(pass.dc, bounds(), color);
        drawnIn = pass.layers;
    }
    void nextFrame(Color next) {
        color = next;
        repaint();
    }
};

TEST(PresentationScreen, AMovieWithNothingOverItIsDrawnOnTheWindowAndWhatMovesOverItLater) {
    const TestScreen screen({300, 300});
    screenSetBackgroundColor(kGreen);
    screen.show(colorBox({0, 0, 80, 80}, kSampleBlue));
    auto& movie = static_cast<FramesBox&>(screen.show(std::make_shared<FramesBox>(Rect{50, 50, 150, 150})));
    DisplayObject& above = screen.show(colorBox({200, 200, 240, 240}, kBlack));
    // It draws nothing, so what is below it is copied from the middle buffer.
    DisplayObject& top = showCounter({200, 0, 240, 40}, ScreenLayer::Top);
    screenFlushUpdates();
    const auto moveTo = [](DisplayObject& object, const Rect& place) {
        object.invalidate(), object.setBounds(place), object.invalidate();
    };
    const Color frames[] = {Color::hex(0x102030), Color::hex(0x405060), Color::hex(0x708090)};
    // Shows three frames, checking after each that it is visible and was drawn in the expected
    // pass. The full repaint at the end exposes stale pixels left by the partial ones.
    const auto playAndCompare = [&](std::string_view step, ScreenLayers expected) {
        SCOPED_TRACE(step);
        for (const Color frame : frames) {
            movie.nextFrame(frame);
            EXPECT_EQ(screen.painted().colorAt({100, 100}), frame);
            EXPECT_EQ(movie.drawnIn, expected);
        }
        const Bitmap shown = screen.painted().clone();
        screenInvalidate(screenClientRect(), ScreenLayer::Background);
        EXPECT_TRUE(std::ranges::equal(shown.pixels(), screen.painted().pixels()));
    };
    // The movie is shown in the default layer, yet when it is drawn straight on the window its
    // pass carries Top. Drawn through the buffer, it is Middle.
    const ScreenLayers onWindow = ScreenLayer::Top;

    playAndCompare("alone", onWindow);
    // The middle buffer still holds the first frame under it: what is copied from there must not show it.
    moveTo(top, {120, 120, 160, 160});
    EXPECT_EQ(screen.painted().colorAt({130, 130}), frames[2]);
    playAndCompare("under the top layer", ScreenLayer::Middle);
    moveTo(top, {200, 0, 240, 40});
    playAndCompare("uncovered again", onWindow);
    moveTo(above, {140, 140, 180, 180});
    EXPECT_EQ(screen.painted().colorAt({145, 145}), kBlack);
    playAndCompare("under an object in front", ScreenLayer::Middle);
    moveTo(above, {200, 200, 240, 240});
    playAndCompare("in front of all", onWindow);
    moveTo(movie, {100, 60, 200, 160});
    // Both points lie in the movie's old place and outside its new one, so the blue box and the
    // background must reappear there.
    EXPECT_EQ(screen.painted().colorAt({75, 75}), kSampleBlue);
    EXPECT_EQ(screen.painted().colorAt({90, 140}), kGreen);
    playAndCompare("moved", onWindow);

    // This transition copies from the buffer, so the buffer must hold the movie's last frame by
    // then, although the frames before it went straight to the window.
    screenSetTransition([&](const RectList& areas, Dc buffer, Dc window, const Rect&) {
        screenSetTransition({});
        EXPECT_EQ(dcBitmap(buffer).colorAt({150, 150}), frames[2]);
        rlistBlit(areas, buffer, window);
    });
    screenInvalidate({0, 0, 10, 10}, ScreenLayer::Middle);
    screenInvalidate(screenClientRect(), ScreenLayer::Top);
    EXPECT_EQ(screen.painted().colorAt({150, 150}), frames[2]);
    EXPECT_FALSE(screenHasTransition());

    movie.erase();
    EXPECT_EQ(screen.painted().colorAt({150, 150}), kGreen);
}

TEST(PresentationScreen, APersistentErrorAlertsOnceAndPassesNeitherNestNorGoOnForever) {
    const TestScreen screen;
    AlertRecorder alerts;
    CountingObject& failing = showCounter({0, 0, 9, 9});
    // Each draw reports an error, asks for its own repaint and flushes from inside the pass.
    // Unchecked, that would recurse or repeat without end.
    failing.whileDrawing = [&] { screenNotePaintError(), failing.invalidate(), screenFlushUpdates(); };
    screenFlushUpdates();
    screenFlushUpdates();
    EXPECT_EQ(alerts.take(), std::vector{Alert::NoMemoryForGraphic});
    // The limit covers both flushes together, so each has to give up after a few passes even
    // though the object is dirty again.
    EXPECT_LE(failing.draws, 6);
}

TEST(PresentationScreen, EditedObjectsLookLikeTheirPicture) {
    const TestScreen screen({220, 220});
    const Bytes picture = samplePicture();
    ASSERT_EQ(pigToObjects(picture, FileIndex::None, screenList()), PigError::None);
    for (DisplayObject& object : screenList().backToFront()) {
        object.setSelected(false);
        object.repaint();
    }

    const Bitmap expected({220, 220});
    expected.fill(kWhite);
    const OwnedDc dc(expected);
    // Drawing at the top left of the picture's own bounds keeps its coordinates, so the pixels
    // line up with those of the converted objects.
    ASSERT_EQ(pigDrawToDC(picture, FileIndex::None, dc, pigGetBounds(picture).topLeft()), PigError::None);
    EXPECT_TRUE(std::ranges::equal(screen.painted().pixels(), expected.pixels()));
}

}  // namespace
}  // namespace loom
