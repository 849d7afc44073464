#include "dialogs/calculation/expression_inspector.h"
#include "platform/windows/window.h"
#include "support/application_test.h"
#include "support/dialog_play.h"
#include "toolkit/commands/commands.h"
#include "toolkit/windows/child_windows.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

using ExpressionInspector = ApplicationTest;

/// A child of the main window of the inspector's class, as another part of the program would make one.
/// It is stacked as the program's other windows are.
Window makeInspector() {
    const Window window =
        createWindow({.className = "exprinsp",
                      .style = WindowStyle::Child | WindowStyle::Caption | WindowStyle::Visible,
                      .rect = {40, 40, 240, 140},
                      .parent = wndMainWindow()});
    if (window) wndBringToFront(window);
    return window;
}

// The program makes no inspector of its own: opening one registers its class, and answers the one window of
// it that exists, which a newer one replaces. The command closes it while it is on top, and brings it there
// otherwise.
TEST_F(ExpressionInspector, OneWindowOfTheClassAtMostWhichTheCommandClosesOrBringsToTheFront) {
    EXPECT_FALSE(windOpen(WindowType::ExpressionInspector));
    const Window first = makeInspector();
    ASSERT_TRUE(first);
    EXPECT_EQ(exprinspShow(), first);
    const Window second = makeInspector();
    ASSERT_TRUE(second);
    EXPECT_FALSE(isWindow(first)) << "a new inspector closes the one before";
    EXPECT_EQ(windOpen(WindowType::ExpressionInspector), second);

    const Window other = wndBottomChild();
    wndBringToFront(other);
    ASSERT_EQ(wndTopChild(), other);
    cmdExecute(Command::ExpressionInspector);
    EXPECT_EQ(wndTopChild(), second);
    play("wait 50");
    leaveShot("ExpressionInspector");
    cmdExecute(Command::ExpressionInspector);
    EXPECT_FALSE(isWindow(second));
    EXPECT_FALSE(exprinspShow());

    const Window last = makeInspector();
    ASSERT_TRUE(last);
    exprinspDestroy();
    EXPECT_FALSE(isWindow(last)) << "the program's end takes it along";
}

}  // namespace
}  // namespace loom
