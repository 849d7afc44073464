// What the mouse does in a frame: moving, sizing, the caption's buttons and the system menu.

#include <QMenu>

#include "platform/base/scope.h"
#include "platform/controls/menu.h"
#include "platform/qt/window_state.h"
#include "platform/windows/focus.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/screen.h"

namespace loom {
namespace {

// A button held for half a second thus steps at about 350, 400, 450 and 500 ms.
constexpr int kFirstRepeatMs = 350;
constexpr int kRepeatMs = 50;
/// No window uses a negative timer number.
constexpr int kRepeatTimer = -1;

struct MovedEdges {
    bool left, top, right, bottom;
};

// A corner moves two edges, and the grow box acts as the bottom right corner. An area that is no
// grip moves none.
MovedEdges edgesOf(HitArea grip) {
    using enum HitArea;
    if (grip == GrowBox) grip = BottomRight;
    return {grip == Left || grip == TopLeft || grip == BottomLeft,
            grip == Top || grip == TopLeft || grip == TopRight,
            grip == Right || grip == TopRight || grip == BottomRight,
            grip == Bottom || grip == BottomLeft || grip == BottomRight};
}

// `by` is the whole way from the start of the drag, applied to the rectangle of that moment. The
// edge opposite the grip stays put even when a limit applies: dragging the left edge of 100 to 300
// by 150 with a minimum width of 120 wants 50, gets 120, and puts the left edge at 180. Should the
// limits conflict, the minimum wins.
Rect sizedRect(Rect rect, HitArea grip, Point by, const SizeLimits& limits) {
    const auto width = [&](int wanted) {
        return std::max(limits.minimumSize.width, std::min(wanted, limits.maximumSize.width));
    };
    const auto height = [&](int wanted) {
        return std::max(limits.minimumSize.height, std::min(wanted, limits.maximumSize.height));
    };
    const MovedEdges edges = edgesOf(grip);
    if (edges.left) rect.left = rect.right - width(rect.width() - by.x);
    if (edges.right) rect.right = rect.left + width(rect.width() + by.x);
    if (edges.top) rect.top = rect.bottom - height(rect.height() - by.y);
    if (edges.bottom) rect.bottom = rect.top + height(rect.height() + by.y);
    return rect;
}

/// The pointer counts only inside this, so that what was grabbed stays within reach.
Point keptInReach(const WindowState& window, Point onScreen) {
    // A child is held within its parent's client area, a top-level window within the whole
    // desktop. Right and bottom lie just outside, hence the 1 taken off.
    const Rect room =
        window.parent ? mapWindowRect(window.parent, {}, clientRect(window.parent)) : virtualDesktop();
    return {std::max(room.left, std::min(onScreen.x, room.right - 1)),
            std::max(room.top, std::min(onScreen.y, room.bottom - 1))};
}

// `paintButton` reads these two fields at the next repaint.
void showButton(WindowState& window, HitArea button, bool pressed) {
    window.hotButton = button;
    window.buttonPressed = pressed;
    repaintFrame(window);
}

}  // namespace

// Runs a message loop of its own until the gesture ends. True means it was completed: by letting
// go of the left button, or for `TrackEnd::Click` by pressing it or Enter. Escape, quitting, a
// lost capture or a destroyed window give false. With `repeats` the timer calls `step`, and mouse
// messages only update the position it gets.
bool trackMouse(Window window, const std::function<void(Point)>& step, bool repeats, TrackEnd end) {
    // If the button is already up, the release this loop would wait for has passed.
    if (end == TrackEnd::Release && !isKeyDown(VirtualKey::LeftButton)) return false;
    Point pointer = cursorPosition();
    setMouseCapture(window);
    const ScopeExit release([&] {
        killWindowTimer(window, kRepeatTimer);
        // Another window may have taken the capture meanwhile, and it must keep it.
        if (captureWindow() == window) releaseMouseCapture();
    });
    const std::function<void()> repeat = [&] {
        setWindowTimer(window, kRepeatTimer, kRepeatMs, repeat);
        step(pointer);
    };
    if (repeats) setWindowTimer(window, kRepeatTimer, kFirstRepeatMs, repeat);

    while (isWindow(window) && captureWindow() == window) {
        Message message = getMessage();
        if (message.id == Msg::Quit) {
            // Put back for the loop outside, which has to end as well.
            postQuitMessage(message.number());
            break;
        }
        if (callMessageFilter(message)) continue;
        if (kMouseMessages.contains(message.id)) {
            pointer = message.screenPoint;
            if (!repeats) step(pointer);
            // The button being held ends a `Click` and continues a `Release`; `step` has already
            // seen this last position.
            if (message.mouseKeys().has(MouseKey::Left) == (end == TrackEnd::Click)) return true;
        } else if (!kKeyMessages.contains(message.id)) {
            // Everything but mouse and keys runs on as usual, the repeat timer included. Keys are
            // swallowed, so typing does not reach the window during a drag.
            dispatchMessage(message);
        } else if (message.id == Msg::KeyDown && message.key() == VirtualKey::Escape) {
            break;
        } else if (end == TrackEnd::Click && message.id == Msg::KeyDown &&
                   message.key() == VirtualKey::Enter) {
            return true;
        }
    }
    return false;
}

void trackMoveOrSize(const WindowRef& window, HitArea grip, Point start, TrackEnd end) {
    const Window handle = window->handle;
    const bool sizing = isSizingArea(grip);
    // Kept twice: in the parent's coordinates to put it back, and on screen for reckoning with the
    // pointer.
    const Rect before = window->rect;
    const Rect beforeOnScreen = windowRect(handle);
    const SizeLimits limits = querySizeLimits(window);

    sendMessage(handle, Msg::EnterSizeMove);
    Point last = start;
    const bool finished = trackMouse(
        handle,
        [&](Point onScreen) {
            // Mouse messages come without movement too. As `last` begins at `start`, a mere click
            // moves nothing.
            if (std::exchange(last, onScreen) == onScreen) return;
            const Point by = keptInReach(*window, onScreen) - start;
            Rect rect = sizing ? sizedRect(beforeOnScreen, grip, by, limits) : beforeOnScreen.moved(by);
            sendMessage(Message::withPayload(handle, sizing ? Msg::Sizing : Msg::Moving, rect, raw(grip)));
            setWindowRect(handle, mapWindowRect({}, window->parent, rect));
        },
        false, end);
    // A drag broken off returns the window to where it was.
    if (!finished && window->rect != before) setWindowRect(handle, before);
    sendMessage(handle, Msg::ExitSizeMove);
}

void trackCaptionButton(const WindowRef& window, HitArea button) {
    const SystemCommand command = commandOfButton(*window, button);
    if (!isSystemCommandEnabled(window->handle, command)) return;
    showButton(*window, button, true);
    const bool finished = trackMouse(window->handle, [&](Point onScreen) {
        const bool inside = hitTestFrame(*window, onScreen - windowRect(window->handle).topLeft()) == button;
        showButton(*window, inside ? button : HitArea::Nowhere, inside);
    });
    // Read before the next line clears it. It holds whether the pointer was last over the button,
    // so letting go elsewhere cancels the click.
    const bool clicked = finished && window->buttonPressed;
    showButton(*window, HitArea::Nowhere, false);
    if (clicked) sendMessage(Message::system(window->handle, command));
}

void showSystemMenu(const WindowRef& window, Point onScreen) {
    if (!window->has(WindowStyle::SystemMenu)) return;
    auto* menu = new QMenu(window->frameWidget);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const MenuEntry& entry : systemMenuEntries(window->handle)) {
        if (entry.isSeparator()) {
            menu->addSeparator();
            continue;
        }
        const auto command = SystemCommand(entry.id);
        // `popup` returns at once and the choice comes later, so the action keeps the handle and
        // not the window. The command is posted, to run from the message loop and not inside the
        // menu's own call.
        QAction* item = menu->addAction(toQString(entry.text), [handle = window->handle, command] {
            postMessage(Message::system(handle, command));
        });
        item->setEnabled(entry.enabled);
    }
    menu->popup(toQPoint(onScreen));
}

}  // namespace loom
