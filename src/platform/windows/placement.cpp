/*
 * Places windows, shows and hides them, and converts between their coordinates. Moves, resizes,
 * restacking and changes of visibility go through `setWindowPosition`, which asks the window
 * first, applies what differs and then reports it in a single message. A window's rectangle is
 * kept relative to its parent's client area, so the conversions climb the parents and add up
 * corners, while the search for the window at a point goes down from the top-level windows.
 */
#include "platform/windows/placement.h"

#include "platform/qt/window_state.h"
#include "platform/windows/focus.h"
#include "platform/windows/paint.h"
#include "platform/windows/screen.h"

namespace loom {
namespace {

// `client` is relative to the window's own corner, so the sum lies in the parent's client area: a
// window at 100, 50 with its client area at 4, 27 gives 104, 77.
Point clientCorner(const WindowState& window) { return window.rect.topLeft() + window.client.topLeft(); }

// The first hit wins, so the stack has to run from the topmost window down.
Window topmostAt(const std::vector<Window>& stack, Point point) {
    for (Window handle : stack) {
        const WindowRef window = findWindow(handle);
        if (window->has(WindowStyle::Visible) && window->rect.contains(point)) return handle;
    }
    return {};
}

/// Gives the window a rectangle and lays it out, and notes in `done` what that did to its client area.
void applyRect(WindowState& window, const Rect& rect, WindowPosition& done) {
    // Both are taken before the new layout replaces them, to tell afterwards what really changed.
    const Point oldCorner = clientCorner(window);
    const Size oldSize = window.client.size();
    window.rect = rect;
    window.client = layOutFrame(window).client;
    // The client corner decides, so a frame that grows thicker counts as a move even when the
    // window's corner stays. What gets noted is still the corner of the whole window.
    if (clientCorner(window) != oldCorner) done.corner = rect.topLeft();
    if (window.client.size() != oldSize) {
        done.size = rect.size();
        resizeImage(window, oldSize);
    }
    syncGeometry(window);
}

void applyVisibility(const WindowRef& window, bool visible) {
    window->style.set(WindowStyle::Visible, visible);
    if (visible) {
        invalidateWindowAndChildren(window->handle);
    } else {
        withdrawInput(window);
    }
    syncVisibility(window);
}

// `activate` is not looked at, so a call that merely activates reports nothing. Hiding does count:
// `visible` is then set, and holds false.
void announce(const WindowState& window, WindowPosition done) {
    if (!done.corner && !done.size && !done.stacking && !done.visible.has_value()) return;
    sendMessage(Message::withPayload(window.handle, Msg::PositionChanged, done));
}

}  // namespace

void sendSize(const WindowState& window) {
    const Point size{window.client.width(), window.client.height()};
    sendMessage({.window = window.handle, .id = Msg::Size, .first = raw(window.showState), .point = size});
}

void sendMove(const WindowState& window) {
    sendMessage({.window = window.handle, .id = Msg::Move, .point = clientCorner(window)});
}

// Lays the window out again in the rectangle it has, for when its frame gained or lost a part such
// as a scroll bar. The frame is repainted in either case, but the window hears of it only if its
// client area moved or changed size.
void frameChanged(const WindowRef& window) {
    WindowPosition done;
    applyRect(*window, window->rect, done);
    repaintFrame(*window);
    announce(*window, done);
}

void setWindowPosition(Window handle, WindowPosition position) {
    const WindowRef window = findWindow(handle);
    if (!window) return;
    sendMessage(Message::withPayload(handle, Msg::PositionChanging, position));
    // The handler of the message may have destroyed the window.
    if (window->gone) return;

    WindowPosition done;
    // Read after the message, so that a move made by its handler is the starting point for
    // whatever the caller left out.
    const Size size = position.size.value_or(window->rect.size());
    // A negative extent becomes 0: a size of -5 by 20 is applied as 0 by 20.
    const Rect rect = Rect::at(position.corner.value_or(window->rect.topLeft()),
                               {std::max(size.width, 0), std::max(size.height, 0)});
    if (position.corner || position.size) applyRect(*window, rect, done);
    if (position.stacking && restack(*window, *position.stacking)) done.stacking = position.stacking;
    if (position.visible && *position.visible != window->has(WindowStyle::Visible) && !window->destroying) {
        applyVisibility(window, *position.visible);
        done.visible = position.visible;
    }
    // This comes after the change of visibility, so a top-level window shown by this same call can
    // be activated too.
    if (position.activate && window->isChild()) {
        sendMessage(handle, Msg::ChildActivate);
    } else if (position.activate && isWindowVisible(handle)) {
        setActiveWindow(handle);
    }
    announce(*window, done);
}

void moveWindow(Window window, Point corner) { setWindowPosition(window, {.corner = corner}); }
void resizeWindow(Window window, Size size) { setWindowPosition(window, {.size = size}); }

void setWindowRect(Window window, const Rect& rectInParent) {
    setWindowPosition(window, {.corner = rectInParent.topLeft(), .size = rectInParent.size()});
}

void bringWindowToTop(Window window) {
    setWindowPosition(window, {.stacking = Stacking::top(), .activate = true});
}

Rect windowRectInParent(Window handle) {
    const WindowRef window = findWindow(handle);
    return window ? window->rect : Rect();
}

// Without a parent the mapping adds nothing, since the rectangle is already on the screen.
Rect windowRect(Window window) { return mapWindowRect(parentWindow(window), {}, windowRectInParent(window)); }

Rect clientRect(Window handle) {
    const WindowRef window = findWindow(handle);
    return window ? window->client.movedTo({}) : Rect();
}

// Each round adds one window's client corner and goes on to its parent. From a child at 10, 20 in
// a parent at 104, 77, the point 0, 0 becomes 114, 97. The null window skips the loop, and its
// point comes back unchanged.
Point clientToScreen(Window handle, Point point) {
    for (WindowRef window = findWindow(handle); window; window = findWindow(window->parent)) {
        point += clientCorner(*window);
    }
    return point;
}

// Windows are only shifted against each other, never scaled, so subtracting the place of the
// client corner undoes `clientToScreen`.
Point screenToClient(Window window, Point point) { return point - clientToScreen(window, {}); }
Point mapWindowPoint(Window from, Window to, Point point) {
    return screenToClient(to, clientToScreen(from, point));
}
Rect mapWindowRect(Window from, Window to, const Rect& rect) {
    return rect.moved(mapWindowPoint(from, to, {}));
}

// The border goes around all four sides, caption and menu bar on top only. With a border of 4 and
// 23 for each of the two, a client area of 0, 0, 200, 100 gives -4, -50, 204, 104.
Rect windowRectForClient(const Rect& client, WindowStyles style, bool hasMenuBar) {
    Rect rect = client.inflated(frameBorderWidth(style));
    rect.top -= frameCaptionHeight(style) + (hasMenuBar ? frameMenuBarHeight(style) : 0);
    return rect;
}

// A child that reaches beyond its parent's client area is not found out there.
Window childWindowFromPoint(Window parent, Point point) {
    return clientRect(parent).contains(point) ? topmostAt(childWindows(parent), point) : Window();
}

Window windowFromPoint(Point onScreen) {
    Window window = topmostAt(topLevelWindows(), onScreen);
    // Ends at the window that has no visible child at the point. With no top-level window there
    // either, the null window's empty client area ends it at once.
    while (const Window child = childWindowFromPoint(window, screenToClient(window, onScreen)))
        window = child;
    return window;
}

}  // namespace loom
