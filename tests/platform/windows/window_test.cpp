/*
 * Plays input and window calls against live windows, then checks messages, pixels, focus,
 * activation and clipboard contents. Every test starts from the fixture's `main` window. Where
 * something must happen in the middle of a message, the test sets `handler` before the input or
 * call that triggers it.
 */
#include "platform/drawing/shapes.h"
#include "platform/windows/clipboard.h"
#include "platform/windows/focus.h"
#include "platform/windows/paint.h"
#include "platform/windows/screen.h"
#include "platform/windows/scroll_bars.h"
#include "support/window_fixture.h"

namespace loom {
namespace {

using WindowTest = WindowFixture;

// The handler destroys `child`, the parent of the clicked window, while the click is still being
// delivered. Both windows must go, `inner` first, and the focus that `inner` held must land on
// `main`.
TEST_F(WindowTest, MayBeDestroyedInsideItsOwnClick) {
    const Window child = make(kCaptionedChild, {10, 10, 210, 210}, main);
    const Window inner = make(WindowStyle::Child, {0, 0, 50, 50}, child);
    setFocusWindow(inner);
    handler = [&](const Message& message) -> std::optional<Answer> {
        if (message.id == Msg::LeftDown) destroyWindow(child);
        return std::nullopt;
    };
    injectClick(clientToScreen(inner, {5, 5}));
    const std::vector<Message> last = take(Msg::NcDestroy);
    ASSERT_EQ(last.size(), 2u);
    EXPECT_EQ(last[0].window, inner);
    EXPECT_FALSE(isWindow(child));
    EXPECT_EQ(focusWindow(), main);
}

TEST_F(WindowTest, OwnedWindowStaysAboveAndHandsActivationBack) {
    const Window popup = make(WindowStyle::Caption, {100, 100, 300, 300}, main);
    EXPECT_EQ(activeWindow(), popup);
    // The popup spans 100 to 300 both ways, so this click misses it and activates `main`.
    injectClick({50, 400});
    settle();
    EXPECT_EQ(activeWindow(), main);
    EXPECT_EQ(windowFromPoint({150, 150}), popup);
    setActiveWindow(popup);
    destroyWindow(popup);
    settle();
    EXPECT_EQ(focusWindow(), main);
}

TEST_F(WindowTest, KeepsWhatWasDrawnUnderAnOverlappingWindow) {
    const Color red = Color::rgb(255, 0, 0);
    const Window lower = make(kCaptionedChild, {10, 10, 210, 210}, main);
    const Window upper = make(kCaptionedChild, {50, 50, 250, 250}, main);
    settle();
    // Drawn while `upper` covers part of `lower`: raising `lower` must show the red there without
    // a Paint message.
    fillRect(windowDc(lower), clientRect(lower), red);
    const Point shared = clientToScreen(upper, {20, 20});
    EXPECT_EQ(screenPixel(shared), systemColor(SystemColor::Window));
    setWindowPosition(lower, {.stacking = Stacking::top()});
    EXPECT_TRUE(take(Msg::Paint).empty());
    EXPECT_EQ(screenPixel(shared), red);
}

TEST_F(WindowTest, FrameMovesSizesAndCloses) {
    const Window child = make(kCaptionedChild, {100, 100, 300, 300}, main);
    const Point grip = windowRect(child).topLeft() + Point{60, 12};
    drag(grip, grip + Point{30, 20});
    EXPECT_EQ(windowRectInParent(child), (Rect{130, 120, 330, 320}));

    // Sizing moves only the dragged corner: 330 + 40 = 370 and 320 - 10 = 310.
    const Point corner = windowRect(child).bottomRight() - Point{2, 2};
    drag(corner, corner + Point{40, -10});
    EXPECT_EQ(windowRectInParent(child), (Rect{130, 120, 370, 310}));

    const Point close{windowRect(child).right - 14, windowRect(child).top + 14};
    // Let go 60 pixels below the button, the press must not close the window.
    drag(close, close + Point{0, 60});
    EXPECT_TRUE(isWindow(child));
    drag(close, close);
    EXPECT_FALSE(isWindow(child));
}

TEST_F(WindowTest, ScrollBarShowsWithItsRangeAndFollowsTheWheel) {
    const int width = clientRect(main).width();
    setWindowScrollRange(main, ScrollAxis::Vertical, {0, 999, 100});
    EXPECT_EQ(clientRect(main).width(), width - kScrollBarThickness);
    // With a range up to 999 and a page of 100, the last position is 999 - 100 + 1 = 900.
    EXPECT_EQ(setWindowScrollPosition(main, ScrollAxis::Vertical, 5000), 900);
    injectMouseMove({100, 100});
    injectMouseWheel(kWheelNotch);
    EXPECT_EQ(take(Msg::VerticalScroll).at(0).scrollAction(), ScrollAction::LineUp);
}

TEST_F(WindowTest, ClipboardRendersPromisesOnceAndBeforeItsOwnerGoes) {
    const ClipboardFormat icons = registerClipboardFormat("icons");
    handler = [&](const Message& message) -> std::optional<Answer> {
        if (message.id == Msg::RenderFormat) setClipboardData(icons, {1, 2});
        if (message.id == Msg::RenderAllFormats) setClipboardData(ClipboardFormat::Text, {'a'});
        return std::nullopt;
    };
    emptyClipboard(main);
    promiseClipboardData(icons);
    promiseClipboardData(ClipboardFormat::Text);
    // The first read has the owner render, the second must not. Text stays unread, so that
    // destroying `main` has to render it.
    EXPECT_EQ(clipboardData(icons), (Bytes{1, 2}));
    EXPECT_EQ(clipboardData(icons), (Bytes{1, 2}));
    EXPECT_EQ(take(Msg::RenderFormat).size(), 1u);
    destroyWindow(main);
    EXPECT_EQ(clipboardData(ClipboardFormat::Text), (Bytes{'a', 0}));
}

}  // namespace
}  // namespace loom
