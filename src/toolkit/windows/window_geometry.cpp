/*
 * Works out where windows stand relative to the main window's workspace and the screen. The
 * toolbar's height is read afresh at each call, and both the workspace rectangle and the corner
 * used by the conversions follow from it. Converting to the workspace and back therefore gives the
 * same place only if neither the toolbar nor, for screen places, the main window has changed in
 * between.
 */
#include "toolkit/windows/window_geometry.h"

#include <algorithm>

#include "core/rectangles.h"
#include "platform/windows/screen.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

/// How much of a window stays inside the workspace.
constexpr int kLeftInWorkspace = 6;

constexpr int kMainWindowMargin = 2;
constexpr int kRoomBelowMainWindow = 63;
constexpr int kLowestScreenWithRoom = 400;

/// Where the workspace's corner lies.
Point workspaceCorner(PlaceOrigin origin) {
    const Point corner{0, wndToolbarHeight()};
    return origin == PlaceOrigin::Screen ? clientToScreen(wndMainWindow(), corner) : corner;
}

// With `TopLeft` the right and bottom fields are a size and must not move. Shifted by (0, 30),
// {10, 40, 200, 100} becomes {10, 70, 200, 100}, but {10, 70, 200, 130} with `Both`.
Rect shifted(const Rect& rect, Point by, RectCorners corners) {
    return corners == RectCorners::Both ? rect.moved(by)
                                        : Rect{rect.left + by.x, rect.top + by.y, rect.right, rect.bottom};
}

}  // namespace

int wndToolbarHeight() {
    return windowStyle(wndToolbar()).has(WindowStyle::Visible) ? windowRect(wndToolbar()).height() : 0;
}

Rect wndMainClientRect() { return clientRect(wndMainWindow()); }

Rect wndWorkspaceRect() {
    Rect rect = wndMainClientRect();
    rect.top += wndToolbarHeight();
    return rect;
}

bool wndMainIsMaximized() { return isWindowMaximized(wndMainWindow()); }

Rect wndClampRectToScreen(const Rect& rect) { return rectKeepInside(rect, Rect::at({}, desktopSize())); }

Rect wndKeepRectInWorkspace(Rect rect, bool clampFirst) {
    const Rect workspace = wndWorkspaceRect();
    if (clampFirst && !rect.intersects(workspace)) rect = wndClampRectToScreen(rect);
    // The size is kept and the lower bound wins. In a workspace of {0, 30, 800, 600}, a window 200
    // wide at (-300, 10) gets top 30 and left 0 + 6 - 200 = -194, so its last 6 pixels still show.
    const int top = std::max(workspace.top, std::min(rect.top, workspace.bottom - kLeftInWorkspace));
    const int left = std::max(workspace.left + kLeftInWorkspace - rect.width(),
                              std::min(rect.left, workspace.right - kLeftInWorkspace));
    return rect.movedTo({left, top});
}

Rect wndOpenInWorkspace(const Rect& rect) {
    const Rect workspace = wndWorkspaceRect();
    // Cut to size first, so that the move that follows can always bring the whole rectangle
    // inside.
    const Size size{std::min(rect.width(), workspace.width()), std::min(rect.height(), workspace.height())};
    return rectKeepInside(Rect::at(rect.topLeft(), size), workspace);
}

Rect wndRectForClientAt(WindowStyles style, bool hasMenu, const Rect& client) {
    return windowRectForClient(client, style, hasMenu).movedTo(client.topLeft());
}

Rect wndFrameInsets(Window window) {
    const Rect outer = windowRect(window);
    const Rect inner = mapWindowRect(window, {}, clientRect(window));
    // These are four widths in the fields of a `Rect`, not a rectangle: its `width()` and
    // `height()` mean nothing here.
    return {inner.left - outer.left, inner.top - outer.top, outer.right - inner.right,
            outer.bottom - inner.bottom};
}

bool wndCascadePlace(Window window) {
    std::optional<Point> beside;
    int lowestBottom = 0;
    for (const WindowEntry& entry : wndEntries()) {
        if (entry.window == window || entry.type != wndTypeOf(window)) continue;
        const Rect other = windowRectInParent(entry.window);
        // The neighbour is the window with the lowest top edge, and among equals the one furthest
        // right.
        if (!beside || std::pair(other.top, other.right) > std::pair(beside->y, beside->x))
            beside = {other.right, other.top};
        lowestBottom = std::max(lowestBottom, other.bottom);
    }
    if (!beside) return false;
    const Size size = windowRect(window).size();
    // With the neighbour's right edge at 500 on a desktop 800 wide, a window of 200 goes beside
    // it, but one of 300 just fails the test and starts at the left, below the lowest window of
    // its type.
    const Point place = beside->x + size.width < desktopSize().width ? *beside : Point{0, lowestBottom};
    if (place.y + size.height >= desktopSize().height) return false;
    moveWindow(window, place);
    return true;
}

void wndFitMainToScreen(Window mainWindow) {
    const Rect screen = primaryMonitor().bounds;
    // A screen of 1024 x 768 gives a window of 1020 x 705 at its corner plus (2, 2).
    const int height = screen.height() - (screen.height() < kLowestScreenWithRoom ? 0 : kRoomBelowMainWindow);
    setWindowRect(mainWindow, Rect::at(screen.topLeft() + Point{kMainWindowMargin, kMainWindowMargin},
                                       {screen.width() - 2 * kMainWindowMargin, height}));
}

Point wndptScreenToWorkspace(Point point, PlaceOrigin from) { return point - workspaceCorner(from); }
Point wndptWorkspaceToScreen(Point point, PlaceOrigin to) { return point + workspaceCorner(to); }

Rect wndptRectToWorkspace(const Rect& rect, PlaceOrigin from, RectCorners corners) {
    return shifted(rect, -workspaceCorner(from), corners);
}

Rect wndptRectFromWorkspace(const Rect& rect, PlaceOrigin to, RectCorners corners) {
    return shifted(rect, workspaceCorner(to), corners);
}

}  // namespace loom
