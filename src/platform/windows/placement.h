#pragma once

// Where windows are, how they are stacked, and whether they show.

#include "platform/windows/window.h"

namespace loom {

/// With the frame, on the screen.
Rect windowRect(Window window);
/// With the frame, in the parent's client area; on the screen for a top-level window.
Rect windowRectInParent(Window window);
/// Its corner is always 0, 0.
Rect clientRect(Window window);

/// The null window stands for the screen.
Point clientToScreen(Window window, Point point);
Point screenToClient(Window window, Point point);
Point mapWindowPoint(Window from, Window to, Point point);
Rect mapWindowRect(Window from, Window to, const Rect& rect);

/// The window rectangle around a client rectangle. Scroll bars are not counted.
Rect windowRectForClient(const Rect& client, WindowStyles style, bool hasMenuBar = false);

/// The deepest visible window at a point of the screen, enabled or not.
Window windowFromPoint(Point onScreen);
/// The topmost visible child at a point of the parent's client area.
Window childWindowFromPoint(Window parent, Point point);

/// A place among siblings.
struct Stacking {
    enum class Kind { Top, Bottom, Behind };
    Kind kind = Kind::Top;
    Window sibling;

    static Stacking top() { return {}; }
    static Stacking bottom() { return {Kind::Bottom}; }
    static Stacking behind(Window sibling) { return {Kind::Behind, sibling}; }
};

/// A change of place. What is absent stays as it is.
struct WindowPosition {
    std::optional<Point> corner;  ///< as in `windowRectInParent`
    std::optional<Size> size;
    std::optional<Stacking> stacking;
    std::optional<bool> visible;
    /// A visible top-level window becomes the active one; a child is sent `Msg::ChildActivate`.
    bool activate = false;
};

/// Sends `PositionChanging`, makes the change, and sends `PositionChanged` when anything changed.
void setWindowPosition(Window window, WindowPosition position);

/// These three neither activate nor restack.
void moveWindow(Window window, Point corner);
void resizeWindow(Window window, Size size);
void setWindowRect(Window window, const Rect& rectInParent);

/// Stacks a window on top and activates it.
void bringWindowToTop(Window window);

enum class ShowCommand {
    Hide,
    Show,  ///< in its present state; a top-level window is activated, a child is not
    ShowNoActivate,
    Restore,
    Minimize,  ///< a child shrinks to its caption, at the bottom of its parent
    Maximize,
};

/// Returns whether the window had the `Visible` style.
bool showWindow(Window window, ShowCommand command = ShowCommand::Show);
/// Whether the window and all its ancestors have the `Visible` style.
bool isWindowVisible(Window window);
ShowState windowShowState(Window window);
inline bool isWindowMinimized(Window window) { return windowShowState(window) == ShowState::Minimized; }
inline bool isWindowMaximized(Window window) { return windowShowState(window) == ShowState::Maximized; }

/// What `Msg::GetMinMaxInfo` may change. A maximised top-level window that reaches above its monitor
/// with its whole caption is shown full screen.
struct SizeLimits {
    Size maximizedSize;
    Point maximizedCorner;
    Size minimumSize;
    Size maximumSize;
};

}  // namespace loom
