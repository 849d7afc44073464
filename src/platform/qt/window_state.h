#pragma once

// What the window system knows of a window, and the steps that its source files share.

#include <QPointer>
#include <QWidget>
#include <array>
#include <map>
#include <memory>
#include <set>

#include "platform/drawing/dc.h"
#include "platform/drawing/dc_target.h"
#include "platform/qt/window_hosting.h"
#include "platform/windows/placement.h"
#include "platform/windows/scroll_bars.h"

class QPainter;
class QWindow;

namespace loom {

struct WindowScrollBar {
    ScrollRange range;
    int position = 0;
    /// The part that is held down, and where the thumb is drawn while it is dragged.
    std::optional<ScrollAction> pressed;
    int trackPosition = 0;
    int wheelRest = 0;
};

/// Any message may destroy any window. So code that sends holds a `WindowRef`, and looks at `gone` after.
struct WindowState {
    Window handle;
    uint64_t serial = 0;  ///< counts creations
    bool destroying = false;
    bool finishing = false;  ///< `NcDestroy` has been sent
    bool gone = false;

    WindowClass windowClass;
    std::shared_ptr<WindowProc> proc;
    std::string text;
    std::string icon;
    WindowStyles style;
    int id = 0;
    std::set<SystemCommand> greyedCommands;
    std::map<std::type_index, std::shared_ptr<void>> attachments;

    Window parent;
    Window owner;
    Window lastActivePopup;
    std::vector<Window> children;  ///< topmost first

    Rect rect;    ///< in the parent's client area
    Rect client;  ///< from the corner of `rect`
    ShowState showState = ShowState::Normal;
    Rect normalRect;  ///< where a minimised or maximised window goes back to
    bool restoresToMaximized = false;
    Qt::WindowStates desktopState;  ///< the state that the desktop knows of
    Size minimumSize;               ///< for the desktop to keep to
    Qt::WindowFlags desktopFlags;   ///< as asked for; Qt adds to them

    bool captionActive = false;
    HitArea hotButton = HitArea::Nowhere;
    bool buttonPressed = false;
    VirtualKey menuKey = VirtualKey::None;  ///< Alt or F10 went down, and opens the menu when it comes up
    std::array<WindowScrollBar, 2> scrollBars;
    std::shared_ptr<HostedMenuBar> menuBar;

    Bitmap image;        ///< made when the first context is asked for
    bool drawn = false;  ///< until then the window is transparent
    std::vector<Dc> contexts;
    /// Pixels of the image that are written only when they are needed, the newest last; none overlap.
    std::vector<LateWrite> latePixels;
    /// Where such pixels are to be shown at Qt's next turn, which Qt has not been asked to paint.
    Region unshownLatePixels;
    Region invalid;
    bool needsErase = false;
    bool redraw = true;
    uint32_t validations = 0;

    /// The desktop's window holds the frame, which holds the client area, which holds the hosted widget
    /// and the children's frames. Only a top-level window has the first.
    QPointer<QWidget> desktopWidget;
    QPointer<QWidget> frameWidget;
    QPointer<QWidget> clientWidget;
    QPointer<QWidget> hosted;

    bool isChild() const { return style.has(WindowStyle::Child); }
    bool has(WindowStyle flag) const { return style.has(flag); }
    WindowScrollBar& bar(ScrollAxis axis) { return scrollBars[raw(axis)]; }
    const WindowScrollBar& bar(ScrollAxis axis) const { return scrollBars[raw(axis)]; }
};

using WindowRef = std::shared_ptr<WindowState>;

// window.cpp and window_tree.cpp

/// Null for a window that has gone.
WindowRef findWindow(Window window);
/// The stack that a window lies in: its parent's children, or the top-level windows.
std::vector<Window>& siblingsOf(const WindowState& window);
inline bool isSameOrChild(Window ancestor, Window window) {
    return window == ancestor || isChildWindow(ancestor, window);
}
/// Returns whether the order changed.
bool restack(WindowState& window, Stacking place);
void endWindows();

// placement.cpp and show_state.cpp

/// Lays the frame out again after its style, scroll bars or menu bar changed, and tells the window.
void frameChanged(const WindowRef& window);
void sendSize(const WindowState& window);
void sendMove(const WindowState& window);
SizeLimits querySizeLimits(const WindowRef& window);
/// Takes on the place and state that the desktop gave a top-level window.
void adoptPlacement(const WindowRef& window, ShowState state, const Rect& rect);

// frame_layout.cpp and frame_painting.cpp. Coordinates count from the window's corner.

struct FrameLayout {
    Rect whole;
    int border = 0;
    Rect caption, icon, title, minimizeButton, maximizeButton, closeButton;
    Rect menuBar;
    Rect horizontalBar, verticalBar, growBox;
    Rect client;

    const Rect& bar(ScrollAxis axis) const {
        return axis == ScrollAxis::Horizontal ? horizontalBar : verticalBar;
    }
};

int frameBorderWidth(WindowStyles style);
int frameCaptionHeight(WindowStyles style);
int frameMenuBarHeight(WindowStyles style);
FrameLayout layOutFrame(const WindowState& window);
HitArea hitTestFrame(const WindowState& window, Point point);
/// What a caption button does in the window's present state.
SystemCommand commandOfButton(const WindowState& window, HitArea button);
void paintFrame(QPainter& painter, const WindowState& window);
void repaintFrame(const WindowState& window);

// frame_tracking.cpp and scroll_bars.cpp

/// What ends a tracking: letting go of the left button that started it, or, for one chosen from a menu, a
/// click or Enter.
enum class TrackEnd { Release, Click };

/// Follows the mouse until it ends, and answers false when that was cancelled with Escape. With
/// `repeats`, `step` is called at a steady rate, and otherwise at every move.
bool trackMouse(Window window, const std::function<void(Point onScreen)>& step, bool repeats = false,
                TrackEnd end = TrackEnd::Release);
void trackMoveOrSize(const WindowRef& window, HitArea grip, Point start, TrackEnd end = TrackEnd::Release);
void trackCaptionButton(const WindowRef& window, HitArea button);
void showSystemMenu(const WindowRef& window, Point onScreen);
void trackScrollBar(const WindowRef& window, ScrollAxis axis, Point start);
/// False when the window has no bar for the wheel to work.
bool scrollByWheel(const WindowRef& window, const Message& wheel);
void paintScrollBar(QPainter& painter, const WindowState& window, ScrollAxis axis);

// window_widgets.cpp, desktop_window.cpp and desktop_events.cpp: keeping Qt's widgets in step.

void createWidgets(WindowState& window);
void retireWidgets(WindowState& window);
/// Hides a widget now and deletes it when no Qt code is running.
void retireWidget(QWidget* widget);
void deleteRetiredWidgets();
void syncGeometry(WindowState& window);
void syncStacking(const WindowState& window);
void syncVisibility(const WindowRef& window);
void syncFocus();

QWidget* createDesktopWidget(const WindowState& window);
void syncDesktopGeometry(WindowState& window);
void syncDesktopTitle(const WindowState& window);
void showOnDesktop(const WindowRef& window);
/// A press tells for certain where the desktop has a palette's corner. The palette follows if it was moved.
void notePressedAt(Window topLevel, Point corner);
/// The top-level window that one of Qt's shows; none for Qt's own.
Window windowOnDesktop(const QWindow* shown);
void syncDesktopActivation();
/// Connects what the desktop tells all windows: activation, screens, fonts, the end of the session.
void watchDesktop();
/// Without a real display, nothing but the layer itself moves or activates windows.
bool isOffscreen();

// focus.cpp

/// Moves activation, focus and capture out of a window that is hidden or about to be destroyed.
void withdrawInput(const WindowRef& window);
void deactivateApplication();
void endFocus();

// late_pixels.cpp

/// Keeps pixels to be written later, in place of any kept for the same parts, and gives their bounds.
Rect takeLatePixels(WindowState& window, LateWrite late);
/// Writes into the image the pixels kept for later that touch the area.
void settleLatePixels(WindowState& window, const Rect& area);
/// Writes the pixels kept for later within `area` (client coordinates) straight to where the painter
/// paints, where it can, and gives what is left to paint from the image.
QRegion paintLatePixels(WindowState& window, QPainter& painter, const QRegion& area);
/// Has the area of pixels just kept for later shown at Qt's next turn.
void showLatePixelsSoon(WindowState& window, const Rect& area);
/// Before Qt's turn: `now` shows those areas at once, written straight into the window's backing store where
/// nothing else is over them, and otherwise leaves them for Qt to paint in its turn.
void showWaitingLatePixels(bool now);

// paint.cpp, caret.cpp, cursor.cpp and clipboard.cpp

/// Gives the image the client area's new size, and invalidates what that asks for.
void resizeImage(WindowState& window, Size oldSize);
void releaseImage(WindowState& window);
/// The first window that passes the test and waits to be painted; parents come before their children.
Window nextInvalidWindow(const std::function<bool(Window)>& accepts);
void sendPaint(const WindowRef& window);
void paintCaret(QPainter& painter, Window window);
Rect caretRect();
/// Whether the caret is in the window and may be drawn over the area, now or when it blinks.
bool caretMayCover(Window window, const Rect& area);
void applyCursor(QWidget& desktopWidget);
void endCursors();
/// Lets the clipboard's owner render what it promised, before it is destroyed.
void releaseClipboardOwner(Window window);
void endClipboard();

// widget_input.cpp

/// Hands a non-client mouse message over the menu bar to its widget.
void forwardToMenuBar(const WindowState& window, const Message& message);
void leaveHoveredWidget();

}  // namespace loom
