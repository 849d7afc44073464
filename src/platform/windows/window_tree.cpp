/*
 * Walks the window tree and changes the stacking order. A sibling list runs from the topmost
 * window to the bottommost, and restack edits that list, lifts owned windows over their owners and
 * then has syncStacking carry the result to the widgets. Parents link a child to the window that
 * contains it, while owners link windows within the top-level stack.
 */
#include <algorithm>

#include "platform/qt/window_state.h"

namespace loom {
namespace {

Window siblingAt(Window handle, int offset) {
    const WindowRef window = findWindow(handle);
    if (!window) return {};
    const std::vector<Window>& siblings = siblingsOf(*window);
    const auto index = std::ranges::find(siblings, handle) - siblings.begin() + offset;
    return index >= 0 && index < std::ssize(siblings) ? siblings[index] : Window();
}

/// Lifts every top-level window that lies beneath its owner to just above it.
void keepOwnedAboveOwners(std::vector<Window>& stack) {
    for (auto window = stack.begin(); window != stack.end();) {
        const auto owner = std::find(stack.begin(), window, ownerWindow(*window));
        if (owner == window) {
            ++window;
        } else {
            // The scan resumes at the lifted window, because the lift can put it above a window
            // that it owns. With A, D, C from the top, C owned by A and D by C, the first lift
            // gives C, A, D and the next D, C, A.
            std::rotate(owner, window, window + 1);
            window = owner;
        }
    }
}

}  // namespace

bool restack(WindowState& window, Stacking place) {
    std::vector<Window>& stack = siblingsOf(window);
    // Behind a null sibling counts as a move to the top.
    const bool behind = place.kind == Stacking::Kind::Behind && place.sibling;
    if (behind && (place.sibling == window.handle || std::ranges::count(stack, place.sibling) == 0))
        return false;

    const std::vector<Window> before = stack;
    std::erase(stack, window.handle);
    auto position = place.kind == Stacking::Kind::Bottom ? stack.end() : stack.begin();
    // Searched after the erase, which shifts the positions: A moved behind B in A, B, C gives B,
    // A, C.
    if (behind) position = std::ranges::find(stack, place.sibling) + 1;
    stack.insert(position, window.handle);
    if (!window.isChild()) keepOwnedAboveOwners(stack);
    // Compared after the owner rule, which may have undone the move.
    if (stack == before) return false;
    syncStacking(window);
    return true;
}

Window parentWindow(Window handle) {
    const WindowRef window = findWindow(handle);
    return window ? window->parent : Window();
}

Window ownerWindow(Window handle) {
    const WindowRef window = findWindow(handle);
    return window ? window->owner : Window();
}

Window topLevelWindow(Window window) {
    while (const Window parent = parentWindow(window)) window = parent;
    // A destroyed window has no parent either, so the loop alone would give back its dead handle.
    return isWindow(window) ? window : Window();
}

// A window is not its own child: the climb begins at its parent.
bool isChildWindow(Window ancestor, Window window) {
    while ((window = parentWindow(window))) {
        if (window == ancestor) return true;
    }
    return false;
}

std::vector<Window> childWindows(Window parent) {
    const WindowRef window = findWindow(parent);
    return window ? window->children : std::vector<Window>();
}

std::vector<Window> childWindowsInTabOrder(Window parent) {
    std::vector<Window> children = childWindows(parent);
    // Sorted by serial, so restacking leaves the tab order alone.
    std::ranges::sort(children, {}, [](Window child) { return findWindow(child)->serial; });
    return children;
}

Window childWindowById(Window parent, int id) {
    WindowRef oldest;
    for (Window handle : childWindows(parent)) {
        const WindowRef child = findWindow(handle);
        // Among children that share an id, the lowest serial wins, wherever they are stacked.
        if (child->id == id && (!oldest || child->serial < oldest->serial)) oldest = child;
    }
    return oldest ? oldest->handle : Window();
}

Window siblingAbove(Window window) { return siblingAt(window, -1); }
Window siblingBelow(Window window) { return siblingAt(window, 1); }

Window lastActivePopup(Window owner) {
    const WindowRef window = findWindow(owner);
    if (!window) return {};
    return isWindow(window->lastActivePopup) ? window->lastActivePopup : owner;
}

}  // namespace loom
