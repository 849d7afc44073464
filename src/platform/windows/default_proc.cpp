// What a window does with the messages that its procedure passes on.

#include "platform/drawing/shapes.h"
#include "platform/qt/input_queue.h"
#include "platform/qt/window_state.h"
#include "platform/windows/cursor.h"
#include "platform/windows/focus.h"
#include "platform/windows/keys.h"
#include "platform/windows/paint.h"

namespace loom {
namespace {

// These three areas can be hot under the pointer, and a press on them is tracked until it ends.
bool isCaptionButton(HitArea area) {
    return area == HitArea::CloseButton || area == HitArea::MinimizeButton || area == HitArea::MaximizeButton;
}

StandardCursor frameCursor(HitArea area) {
    switch (area) {
    case HitArea::Left:
    case HitArea::Right: return StandardCursor::SizeHorizontal;
    case HitArea::Top:
    case HitArea::Bottom: return StandardCursor::SizeVertical;
    case HitArea::TopLeft:
    case HitArea::BottomRight:
    case HitArea::GrowBox: return StandardCursor::SizeFalling;
    case HitArea::TopRight:
    case HitArea::BottomLeft: return StandardCursor::SizeRising;
    default: return StandardCursor::Arrow;
    }
}

/// The parent has the first say.
bool chooseCursor(const WindowState& window, const Message& message) {
    // On a sizing edge the parent isn't asked, so the edge keeps its own arrows. Elsewhere a true
    // answer from the parent settles the cursor.
    if (!isSizingArea(message.hitArea()) && sendMessage(message.to(window.parent))) return true;
    // When a child's message has come up to its parent, the window under the pointer is still the
    // child, so the parent stops here and the child goes on to choose for itself.
    if (message.otherWindow() != window.handle) return false;
    if (message.hitArea() != HitArea::Client) {
        setMouseCursor(standardCursor(frameCursor(message.hitArea())));
    } else if (window.windowClass.cursor) {
        // A class without a cursor leaves the present one in place over the client area.
        setMouseCursor(window.windowClass.cursor);
    }
    return false;
}

void setHotButton(WindowState& window, HitArea area) {
    // Any area but a caption button counts as Nowhere, so moving off a button clears its
    // highlight. The frame is repainted only when the hot button changes, not on each move.
    const HitArea button = isCaptionButton(area) ? area : HitArea::Nowhere;
    if (std::exchange(window.hotButton, button) != button) repaintFrame(window);
}

void sendIfEnabled(const Message& message, SystemCommand command) {
    if (!isSystemCommandEnabled(message.window, command)) return;
    // The hit area travels with the command: runSystemCommand reads it back as the edge or corner
    // to size by.
    sendMessage(Message::system(message.window, command, raw(message.hitArea()), message.point));
}

void pressFrame(const WindowRef& window, const Message& message) {
    const HitArea area = message.hitArea();
    if (area == HitArea::Caption) {
        sendIfEnabled(message, SystemCommand::Move);
    } else if (isSizingArea(area)) {
        sendIfEnabled(message, SystemCommand::Size);
    } else if (isCaptionButton(area)) {
        trackCaptionButton(window, area);
    } else if (area == HitArea::HorizontalScroll) {
        trackScrollBar(window, ScrollAxis::Horizontal, message.point);
    } else if (area == HitArea::VerticalScroll) {
        trackScrollBar(window, ScrollAxis::Vertical, message.point);
    } else if (area == HitArea::SystemMenu) {
        // The icon's rectangle is relative to the window, so the window's corner is added: with
        // the window at (100, 50) and an icon with left 4 and bottom 22, the menu opens at (104,
        // 72), just under the icon.
        const Rect icon = layOutFrame(*window).icon;
        showSystemMenu(window, windowRect(window->handle).topLeft() + Point{icon.left, icon.bottom});
    }
}

void frameMouseMessage(const WindowRef& window, const Message& message) {
    const HitArea area = message.hitArea();
    // The menu bar gets every mouse message over its area, moves included, before the frame's own
    // handling.
    if (area == HitArea::Menu) return forwardToMenuBar(*window, message);
    if (message.id == Msg::NcMouseMove) {
        leaveHoveredWidget();
        setHotButton(*window, area);
    } else if (message.id == Msg::NcLeftDoubleClick && area == HitArea::Caption) {
        // A double click on the caption toggles: a normal window is maximized, a minimized or
        // maximized one restored. Elsewhere on the frame a double click counts as another press,
        // so quick clicks on a button or scroll bar aren't lost.
        const bool normal = window->showState == ShowState::Normal;
        sendIfEnabled(message, normal ? SystemCommand::Maximize : SystemCommand::Restore);
    } else if (message.id == Msg::NcLeftDown || message.id == Msg::NcLeftDoubleClick) {
        pressFrame(window, message);
    } else if (message.id == Msg::NcRightUp && area == HitArea::Caption) {
        showSystemMenu(window, message.point);
    }
}

// Climbs from the window to the nearest one with a menu bar, so a key pressed in a child opens its
// parent's menu. Nothing happens when no window on the way has one.
void openMenuBar(WindowRef window, uint8_t character) {
    while (window && !window->menuBar) window = findWindow(window->parent);
    if (!window) return;
    // This copy keeps the bar alive while its menu is open, even if a command chosen there makes
    // the window let go of it.
    const std::shared_ptr<HostedMenuBar> bar = window->menuBar;
    bar->openByKey(character);
    rethrowFromQt();
}

/// Chosen from a menu, Move and Size follow the pointer from where it is, the window or its bottom-right
/// corner, until a click or Enter; with the button held down they follow the drag.
void moveOrSizeFromMenu(const WindowRef& window, SystemCommand command, HitArea grip) {
    // The tracking starts from the pointer's present place, not from the message's point, which
    // belongs to a press on the frame.
    if (!isSystemCommandEnabled(window->handle, command)) return;
    trackMoveOrSize(window, grip, cursorPosition(), TrackEnd::Click);
}

void runSystemCommand(const WindowRef& window, const Message& message) {
    // A button held down means that the command came from a press on the frame, whose point and
    // hit area the message carries. Without it the command is taken as chosen from a menu.
    const bool dragging = isKeyDown(VirtualKey::LeftButton);
    switch (message.systemCommand()) {
    case SystemCommand::Move:
        if (!dragging) return moveOrSizeFromMenu(window, SystemCommand::Move, HitArea::Caption);
        trackMoveOrSize(window, HitArea::Caption, message.point);
        break;
    case SystemCommand::Size:
        if (!dragging) return moveOrSizeFromMenu(window, SystemCommand::Size, HitArea::BottomRight);
        // The second value is a bare number, so it is checked to be an edge or corner before it is
        // used as the grip.
        if (isSizingArea(HitArea(message.second)))
            trackMoveOrSize(window, HitArea(message.second), message.point);
        break;
    case SystemCommand::Minimize: showWindow(message.window, ShowCommand::Minimize); break;
    case SystemCommand::Maximize: showWindow(message.window, ShowCommand::Maximize); break;
    case SystemCommand::Restore: showWindow(message.window, ShowCommand::Restore); break;
    case SystemCommand::Close: sendMessage(message.window, Msg::Close); break;
    case SystemCommand::KeyMenu: openMenuBar(window, message.second); break;
    }
}

// Alt or F10 opens the menu when pressed and released alone. Pressing Alt stores it in menuKey; if
// its release finds it still stored and still the last key pressed, the top-level window gets
// KeyMenu. With Alt, F and then the release of Alt, the last key is F, so the release opens
// nothing.
void systemKeyMessage(WindowState& window, const Message& message) {
    const Window topLevel = topLevelWindow(window.handle);
    const VirtualKey key = message.key();
    if (message.id == Msg::SysChar) {
        sendMessage(Message::system(window.handle, SystemCommand::KeyMenu, message.character()));
    } else if (message.id == Msg::SysKeyUp) {
        // The exchange clears menuKey at the release of whichever key comes first, so one press
        // can't open the menu twice.
        const bool alone = std::exchange(window.menuKey, VirtualKey::None) == key && lastKeyPressed() == key;
        if (alone) sendMessage(Message::system(topLevel, SystemCommand::KeyMenu));
    } else if (key == VirtualKey::Alt || key == VirtualKey::F10) {
        // Repeats from a key held down are passed over, so they can't arm the menu again after
        // another key's release has cleared it.
        if (!message.isRepeat()) window.menuKey = key;
    } else if (key == VirtualKey::F4 && isSystemCommandEnabled(topLevel, SystemCommand::Close)) {
        // Posted, not sent, so that the window isn't closed while this key message is still being
        // handled.
        postMessage(Message::system(topLevel, SystemCommand::Close));
    }
}

void paintBackground(const WindowState& window) {
    // The paint scope is opened and closed with no drawing in between, which is enough for the
    // erase. With no erase pending, or with a hosted widget whose class has no background, the
    // window is just marked as painted.
    if (window.needsErase && (window.windowClass.background || !window.hosted)) {
        const PaintScope erasing(window.handle);
    } else {
        validateWindow(window.handle);
    }
}

bool eraseBackground(const WindowState& window, Dc dc) {
    // False tells the sender that nothing was filled.
    if (!window.windowClass.background) return false;
    fillRect(dc, clipBounds(dc), systemColor(*window.windowClass.background));
    return true;
}

void setRedraw(WindowState& window, bool redraw) {
    window.redraw = redraw;
    if (window.hosted) window.hosted->setUpdatesEnabled(redraw);
    // What changed while redrawing was off hasn't been drawn, so the whole client area is asked to
    // repaint.
    if (redraw) window.clientWidget->update();
}

}  // namespace

Answer defaultWindowProc(const Message& message) {
    // The reference is held to the end, as many branches below run other handlers, which may
    // destroy the window.
    const WindowRef window = findWindow(message.window);
    if (!window) return 0;
    if (kNcMouseMessages.contains(message.id)) {
        frameMouseMessage(window, message);
        return 0;
    }
    switch (message.id) {
    case Msg::SetText:
        // The text is stored first, because the title on the desktop is taken from it.
        window->text = message.text();
        repaintFrame(*window);
        syncDesktopTitle(*window);
        return true;
    case Msg::GetText: message.payload<std::string>() = window->text; break;
    case Msg::Paint: paintBackground(*window); break;
    case Msg::EraseBackground: return eraseBackground(*window, message.dc());
    case Msg::SetRedraw: setRedraw(*window, message.flag()); break;
    case Msg::Close: destroyWindow(message.window); break;
    case Msg::QueryEndSession: return true;
    case Msg::PositionChanged:
        // Corner and size are told separately, so a plain move sends no size message; when both
        // changed, the move comes first.
        if (message.payload<WindowPosition>().corner) sendMove(*window);
        if (message.payload<WindowPosition>().size) sendSize(*window);
        break;
    case Msg::Activate:
        // If the focus is already in this window or one of its children, it stays there.
        if (message.flag() && topLevelWindow(focusWindow()) != message.window) setFocusWindow(message.window);
        break;
    case Msg::NcActivate:
        window->captionActive = message.flag();
        repaintFrame(*window);
        return true;
    case Msg::MouseActivate: {
        const Answer fromParent = sendMessage(message.to(window->parent));
        // A parent's answer other than 0 wins; otherwise the click activates the window.
        return fromParent ? fromParent : raw(MouseActivation::Activate);
    }
    case Msg::CancelMode:
        if (captureWindow() == message.window) releaseMouseCapture();
        break;
    case Msg::SetCursor: return chooseCursor(*window, message);
    case Msg::NcHitTest:
        // The frame test works from the window's corner: the screen point (130, 90) over a window
        // at (100, 50) is tested as (30, 40).
        return raw(hitTestFrame(*window, message.point - windowRect(message.window).topLeft()));
    case Msg::MouseWheel:
        // A wheel turn that scrolls nothing here goes to the parent, with its point converted to
        // the parent's coordinates, and so on upwards.
        if (scrollByWheel(window, message)) break;
        return sendMessage(
            message.to(window->parent).at(mapWindowPoint(message.window, window->parent, message.point)));
    case Msg::SysCommand: runSystemCommand(window, message); break;
    case Msg::SysKeyDown:
    case Msg::SysKeyUp:
    case Msg::SysChar: systemKeyMessage(*window, message); break;
    case Msg::ImeComposition:
        // Composed text arrives whole and is posted as one character message for each char, in
        // order, as if typed.
        for (char character : message.text()) postMessage(Message::ofCharacter(message.window, character));
        break;
    default: break;
    }
    return 0;
}

}  // namespace loom
