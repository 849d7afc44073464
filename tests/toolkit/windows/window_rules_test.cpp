/*
 * Checks the rules for child windows and palettes inside the main window: activation by click,
 * limits on dragging and placing, hidden captions, and palettes that come and go with the
 * application. The fixture routes window messages to the procedure that fits the window's style
 * and answers the question whether a window may be used from a field the tests set. Real clicks
 * and drags are injected, so the rules are tested through that routing. The last test drives the
 * pointer hold timer by a test clock.
 */
#include "platform/windows/focus.h"
#include "support/window_fixture.h"
#include "toolkit/windows/child_windows.h"
#include "toolkit/windows/full_screen.h"
#include "toolkit/windows/registry.h"
#include "toolkit/windows/windoid.h"
#include "toolkit/windows/window_geometry.h"

namespace loom {
namespace {

constexpr int kToolbarHeight = 30;

class WindowRulesTest : public WindowFixture {
protected:
    WindowRulesTest() {
        wndRegistryInit();
        wndSetMainWindow(main);
        wndSetToolbar(make(WindowStyle::Child, {0, 0, 800, kToolbarHeight}, main));
        handler = [this](const Message& message) -> std::optional<Answer> {
            // This question is answered before the style is looked at, so it holds for whichever
            // window is asked.
            if (message.id == kMsgMayUseWindow) return raw(use);
            if (windowStyle(message.window).has(kWindoidStyle)) return windoidProc(message);
            return windowStyle(message.window).has(kCaptionedChild) ? wndChildMessage(message) : std::nullopt;
        };
    }
    ~WindowRulesTest() override {
        // The handler reads a field of this class, which is gone by the time the base class is
        // destroyed, so it must be cleared first.
        handler = {};
        wndRegistryTerm();
    }

    Window makeMap(uint32_t id, const Rect& rect) {
        const Window map = make(kCaptionedChild, rect, main);
        // Raising on registration makes the latest map the active one, which the click test relies
        // on.
        wndRegisterAndRaise(map, WindowType::Map, id);
        return map;
    }

    WindowUse use = WindowUse::Allowed;
};

TEST_F(WindowRulesTest, ClickRaisesAChildBeneathTheToolbarUnlessTheActiveOneObjects) {
    const Window first = makeMap(1, {0, 40, 200, 240});
    const Window second = makeMap(2, {100, 40, 300, 240});
    // The first map lies beneath the second, but this point is left of x 100, where the second
    // begins, so the click hits the first.
    const Point inFirst = clientToScreen(first, {10, 10});

    use = WindowUse::Refused;
    injectClick(inFirst);
    EXPECT_TRUE(take(Msg::LeftDown).empty());
    use = WindowUse::WithoutActivation;
    injectClick(inFirst);
    // The click is delivered, yet the second map stays active; a refusal above kept even the click
    // from arriving.
    EXPECT_EQ(take(Msg::LeftDown).size(), 1u);
    EXPECT_EQ(wndActiveChild(), second);

    use = WindowUse::Allowed;
    injectClick(inFirst);
    settle();
    // Children are listed from the top down: the raised map comes directly below the toolbar, not
    // above it.
    EXPECT_EQ(childWindows(main), (std::vector{wndToolbar(), first, second}));
    EXPECT_EQ(focusWindow(), first);
    EXPECT_FALSE(isCaptionActive(second));

    wndDestroy(first);
    EXPECT_EQ(wndActiveChild(), second);
    EXPECT_FALSE(wndFindByTypeId(WindowType::Map, 1));
}

TEST_F(WindowRulesTest, CaptionCannotBeDraggedOutOfReach) {
    const Window map = makeMap(1, {100, 100, 300, 300});
    const Point grip = windowRect(map).topLeft() + Point{60, 24};
    drag(grip, grip - Point{0, 300});
    // The sum is the top of the client area. It stops at 38, which leaves 8 pixels of caption
    // below the toolbar to grab.
    EXPECT_EQ(windowRectInParent(map).top + wndFrameInsets(map).top, kToolbarHeight + 8);
}

TEST_F(WindowRulesTest, NewWindowsCascadeAndRectanglesStayInTheWorkspace) {
    // With no other map to be placed against, nothing is moved and the result is false.
    EXPECT_FALSE(wndCascadePlace(makeMap(1, {0, 40, 500, 240})));
    // The first map spans (0, 40) to (500, 240), so the next goes to its right edge and the one
    // after that to its lower edge.
    for (Point expected : {Point{500, 40}, Point{0, 240}}) {
        const Window map = makeMap(2, {0, 0, 500, 200});
        EXPECT_TRUE(wndCascadePlace(map));
        EXPECT_EQ(windowRectInParent(map).topLeft(), expected);
    }
    const int bottom = wndWorkspaceRect().bottom;
    EXPECT_EQ(wndKeepRectInWorkspace(Rect::at({0, bottom - 5}, {50, 50})).top, bottom - 6);
    // Six pixels must stay inside: the right edge moves from -40 to 6 and the left follows to -44,
    // keeping the width of 50. The top has to clear the toolbar entirely.
    EXPECT_EQ(wndKeepRectInWorkspace({-90, 0, -40, 50}), (Rect{-44, kToolbarHeight, 6, kToolbarHeight + 50}));
}

TEST_F(WindowRulesTest, CaptionModePushesTheCaptionOffTheScreen) {
    showWindow(main, ShowCommand::Maximize);
    wndptSetCaptionMode(CaptionMode::CaptionHidden);
    EXPECT_TRUE(wndptCaptionHidden());
    // The client area starts at the screen's corner, so caption and frame lie beyond its edge.
    EXPECT_EQ(clientToScreen(main, {}), Point());
    wndptExitFullScreen();
    EXPECT_FALSE(wndptCaptionHidden());
}

TEST_F(WindowRulesTest, PalettesComeBackOnlyIfTheyWereShowing) {
    const Window shown = make(kWindoidStyle, {300, 100, 400, 200}, main);
    const Window hidden = make(kWindoidStyle, {400, 100, 500, 200}, main);
    // A palette hidden on its own must stay hidden through both loops below, though they bring the
    // other one back.
    windoidShow(hidden, false);
    for (bool on : {false, true}) {
        for (Window window : {shown, hidden}) sendMessage(Message::withFlag(window, Msg::ActivateApp, on));
        EXPECT_EQ(isWindowVisible(shown), on);
    }
    for (bool on : {false, true}) {
        windoidShowAll(on);
        EXPECT_EQ(isWindowVisible(shown), on);
    }
    EXPECT_FALSE(isWindowVisible(hidden));
}

TEST_F(WindowRulesTest, PointerHoldComesTwoRunsAfterTheLastArming) {
    taskInit();
    uint64_t heldAt = 0;
    const auto run = [&](int milliseconds) {
        // Polling after each single millisecond lets a task run when it is due; one large step
        // would blur the time measured below.
        for (; milliseconds > 0; --milliseconds) clock.advance(1), taskPollAll();
    };
    pointerToolArmHold(1000, [] { FAIL(); });
    run(1500);
    const uint64_t armedAt = clock.ticks();
    // Arming again replaces the pending hold: the first callback would fail the test if it still
    // ran. It had not come after 1500 milliseconds either, although 1000 were asked for.
    pointerToolArmHold(1000, [&] { heldAt = clock.ticks(); });
    run(5000);
    // If the hold never came, heldAt would still be 0 and the unsigned difference would wrap to a
    // huge number, which fails too.
    EXPECT_NEAR(heldAt - armedAt, 1889, 1);
    taskTerm();
}

}  // namespace
}  // namespace loom
