// Showing, hiding, minimising, maximising and restoring.

#include <algorithm>

#include "platform/qt/window_state.h"
#include "platform/windows/screen.h"

namespace loom {
namespace {

constexpr int kMinimizedWidth = 160;
constexpr int kNarrowestCaption = 5 * kCaptionButtonWidth;
constexpr int kLargestWindow = 16384;

/// The first free place in the rows along the bottom of the parent.
Rect minimizedPlace(const WindowState& window) {
    const Rect area = clientRect(window.parent);
    const Size size{kMinimizedWidth, kCaptionHeight + 2 * frameBorderWidth(window.style)};
    const int columns = std::max(1, area.width() / size.width);
    for (int slot = 0;; ++slot) {
        const Rect place =
            Rect::at({slot % columns * size.width, area.bottom - (slot / columns + 1) * size.height}, size);
        const bool taken = std::ranges::any_of(siblingsOf(window), [&](Window other) {
            return isWindowMinimized(other) && windowRectInParent(other).intersects(place);
        });
        if (!taken) return place;
    }
}

Rect placeFor(const WindowRef& window, ShowState state) {
    if (state == ShowState::Normal) return window->normalRect;
    if (state == ShowState::Minimized) return window->isChild() ? minimizedPlace(*window) : window->rect;
    const SizeLimits limits = querySizeLimits(window);
    return Rect::at(limits.maximizedCorner, limits.maximizedSize);
}

void changeShowState(const WindowRef& window, ShowState state) {
    if (state == window->showState) return;
    if (window->showState == ShowState::Normal) window->normalRect = window->rect;
    adoptPlacement(window, state, placeFor(window, state));
}

ShowState restoredState(const WindowState& window) {
    const bool toMaximized = window.showState == ShowState::Minimized && window.restoresToMaximized;
    return toMaximized ? ShowState::Maximized : ShowState::Normal;
}

}  // namespace

SizeLimits querySizeLimits(const WindowRef& window) {
    const Rect room =
        window->isChild() ? clientRect(window->parent) : nearestMonitor(window->handle).workArea;
    const Rect maximized = room.inflated(frameBorderWidth(window->style));
    const Rect smallest = windowRectForClient({0, 0, kNarrowestCaption, 0}, window->style);
    SizeLimits limits{
        maximized.size(), maximized.topLeft(), smallest.size(), {kLargestWindow, kLargestWindow}};
    sendMessage(Message::withPayload(window->handle, Msg::GetMinMaxInfo, limits));
    return limits;
}

void adoptPlacement(const WindowRef& window, ShowState state, const Rect& rect) {
    const ShowState before = std::exchange(window->showState, state);
    if (state != before) window->restoresToMaximized = before == ShowState::Maximized;
    const Size sizeBefore = window->client.size();
    setWindowRect(window->handle, rect);
    if (state == before) return;
    repaintFrame(*window);
    if (window->client.size() == sizeBefore) sendSize(*window);
}

bool showWindow(Window handle, ShowCommand command) {
    const WindowRef window = findWindow(handle);
    if (!window) return false;
    const bool wasVisible = window->has(WindowStyle::Visible);
    const bool visible = command != ShowCommand::Hide;
    if (!visible && !wasVisible) return false;

    if (command == ShowCommand::Restore) changeShowState(window, restoredState(*window));
    if (command == ShowCommand::Minimize) changeShowState(window, ShowState::Minimized);
    if (command == ShowCommand::Maximize) changeShowState(window, ShowState::Maximized);
    if (visible != wasVisible) sendMessage(Message::withFlag(handle, Msg::ShowWindow, visible));

    const bool activate = visible && !window->isChild() && command != ShowCommand::ShowNoActivate &&
                          command != ShowCommand::Minimize;
    if (visible != wasVisible || activate)
        setWindowPosition(handle, {.visible = visible, .activate = activate});
    return wasVisible;
}

bool isWindowVisible(Window handle) {
    const WindowRef window = findWindow(handle);
    return window && window->has(WindowStyle::Visible) &&
           (!window->parent || isWindowVisible(window->parent));
}

ShowState windowShowState(Window handle) {
    const WindowRef window = findWindow(handle);
    return window ? window->showState : ShowState::Normal;
}

}  // namespace loom
