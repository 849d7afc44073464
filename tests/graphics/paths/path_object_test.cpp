/*
 * Drives a path object through a mouse drag in a real window and checks the pixels that reach it.
 * During the drag the moving point is shown over the unchanged path; releasing the mouse replaces
 * the path. The platform session comes first so that it outlives the window.
 */
#include "graphics/paths/path_object.h"

#include <gtest/gtest.h>

#include "graphics/display/display_list.h"
#include "graphics/screen/presentation_screen.h"
#include "platform/windows/application.h"
#include "platform/windows/paint.h"
#include "platform/windows/window.h"
#include "support/pixel_art.h"

namespace loom {
namespace {

TEST(PathObject, ShowsADraggedPointOverTheOldPathAndThenOnlyTheNewOne) {
    const PlatformSession platform;
    registerWindowClass({.name = "Plain"});
    const Window window =
        createWindow({.className = "Plain", .style = WindowStyle::Visible, .rect = {0, 0, 200, 200}});
    const auto hasInkAt = [&](Point at) {
        // Repaints are only queued until flushed, so reading the window without this would see the
        // previous state.
        screenFlushUpdates();
        return !inkBounds(dcBitmap(windowDc(window)).copyOf(Rect::between(at, at).inflated(3))).empty();
    };
    screenInit();
    screenAttachWindow(window);
    screenSetBuffering(ScreenBuffering::TwoBuffers);
    screenFlushUpdates();
    validateWindow(window);

    MotionPath path;
    curveInsertPoint(path, 1, {20, 20}, false);
    curveInsertPoint(path, 2, {120, 20}, false);
    PathObject& object = screenList().add<PathObject>(path);
    object.repaint();
    EXPECT_TRUE(hasInkAt({70, 20}));

    ASSERT_TRUE(object.mouseDown({{120, 20}}));
    object.mouseMoved({{170, 170}});
    EXPECT_TRUE(hasInkAt({170, 170}));
    object.mouseMoved({{120, 120}});
    // The earlier drag position must be wiped, while the old path stays until release.
    EXPECT_FALSE(hasInkAt({170, 170}));
    EXPECT_TRUE(hasInkAt({70, 20}));

    object.mouseUp({{120, 120}});
    // The line now runs from (20,20) to (120,120), through (70,70).
    EXPECT_TRUE(hasInkAt({70, 70}));
    EXPECT_FALSE(hasInkAt({70, 20}));
    EXPECT_FALSE(hasInkAt({120, 20}));
    screenTerm();
}

}  // namespace
}  // namespace loom
