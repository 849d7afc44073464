/*
 * Plays the user's part and takes pictures of the result. Input normally goes into the raw input
 * queue, but when a widget of Qt's own has the mouse or keyboard, a Qt event is built from the
 * live pointer and key state and sent to it directly. That is why the live state is updated before
 * such an event is made. Pictures are painted afresh from the widgets, except for the one pixel
 * query that reads a window's backing store.
 */
#include "platform/windows/automation.h"

#include <QApplication>
#include <QBackingStore>
#include <QPainter>
#include <QWindow>

#include "platform/drawing/system_colors.h"
#include "platform/qt/drawing_conversions.h"
#include "platform/qt/input_queue.h"
#include "platform/qt/window_state.h"
#include "platform/text/code_page.h"
#include "platform/windows/placement.h"
#include "platform/windows/screen.h"

namespace loom {
namespace {

using Kind = RawInput::Kind;

/// False when no widget of Qt's own has the mouse.
bool sendMouseToQt(QEvent::Type type, VirtualKey button, bool down) {
    QWidget* owner = QApplication::activePopupWidget();
    if (!owner) owner = openQtChooser();
    if (!owner) return false;
    const QPoint global = toQPoint(livePointer());
    // The button of this event is set or cleared by hand, as it is not yet part of the live keys
    // here. With nothing else held, a left press reports Left as held and its release reports
    // nothing.
    const Qt::MouseButtons held = toQtButtons(liveMouseKeys()).setFlag(toQtButton(button), down);
    QMouseEvent event(type, owner->mapFromGlobal(global), global, toQtButton(button), held,
                      toQtModifiers(liveModifiers()));
    sendToQt(owner->windowHandle(), event);
    return true;
}

void injectKeyWith(VirtualKey key, bool down, KeyDetails details) {
    QWidget* owner = qtKeyboardOwner();
    if (!owner) return queueInput({.kind = Kind::Key, .key = key, .down = down, .details = details});
    // The key is recorded as live before the event is built, because the event takes its modifiers
    // from the live state.
    setLiveKey(key, down);
    catchUpKeyState();
    const QString text = details.unicode ? QString::fromUcs4(&details.unicode, 1) : QString();
    QKeyEvent event(down ? QEvent::KeyPress : QEvent::KeyRelease, qtKeyOf(key),
                    toQtModifiers(liveModifiers()), text);
    sendToQt(owner->focusWidget() ? owner->focusWidget() : owner, event);
}

void injectModifiers(KeyModifiers modifiers, bool down) {
    if (modifiers.has(KeyModifier::Control)) injectKey(VirtualKey::Control, down);
    if (modifiers.has(KeyModifier::Shift)) injectKey(VirtualKey::Shift, down);
    if (modifiers.has(KeyModifier::Alt)) injectKey(VirtualKey::Alt, down);
}

void strikeOtherKey(KeyDetails details) {
    injectKeyWith(VirtualKey::Other, true, details);
    injectKeyWith(VirtualKey::Other, false, details);
}

// `corner` is the widget's place on the screen, and `area` is in screen coordinates too. For a
// widget at (100, 50) and an area at (150, 60), the part grabbed starts at (50, 10) in the widget
// and is drawn at (-50, -10) + (50, 10), the image's origin.
void renderWidget(QPainter& painter, QWidget& widget, Point corner, const Rect& area) {
    const QRect part = toQRect(area.moved(-corner)) & widget.rect();
    if (!part.isEmpty())
        painter.drawPixmap(toQPoint(corner - area.topLeft()) + part.topLeft(), widget.grab(part));
}

QImage captureArea(const Rect& area) {
    pumpQt();
    const qreal scale = qApp->devicePixelRatio();
    // The image has device pixels, but its ratio lets the painter work in the screen's logical
    // coordinates. At a ratio of 2, an area of 1 by 1 becomes 2 by 2 pixels.
    QImage image(toQSize(area.size()) * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(toQColor(systemColor(SystemColor::ButtonDarkShadow)));
    QPainter painter(&image);

    std::vector<Window> windows = topLevelWindows();
    // The list runs from the topmost window down, so it is painted backwards and the topmost one
    // ends up over the others.
    std::ranges::reverse(windows);
    for (Window window : windows) {
        if (!isWindowVisible(window) || isWindowMinimized(window)) continue;
        renderWidget(painter, *windowWidget(window), windowRect(window).topLeft(), area);
    }
    // Two passes, so that popups are painted over Qt's other widgets whatever their order in the
    // list.
    for (bool popups : {false, true}) {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (!widget->isVisible() || windowOnDesktop(widget->windowHandle())) continue;
            if ((widget->windowType() == Qt::Popup) != popups) continue;
            renderWidget(painter, *widget, fromQPoint(widget->geometry().topLeft()), area);
        }
    }
    return image;
}

}  // namespace

void injectMouseMove(Point onScreen) {
    setLivePointer(onScreen);
    if (!sendMouseToQt(QEvent::MouseMove, VirtualKey::None, false)) queueInput({.kind = Kind::Move});
}

void injectMouseButton(MouseKey button, bool down, bool doubleClick) {
    const VirtualKey key = button == MouseKey::Left    ? VirtualKey::LeftButton
                           : button == MouseKey::Right ? VirtualKey::RightButton
                                                       : VirtualKey::MiddleButton;
    // The double-click mark travels only with queued input.
    if (sendMouseToQt(down ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, key, down)) return;
    queueInput({.kind = Kind::Button, .key = key, .down = down, .doubleClick = doubleClick});
}

void injectClick(Point onScreen, MouseKey button) {
    injectMouseMove(onScreen);
    injectMouseButton(button, true);
    injectMouseButton(button, false);
}

std::optional<Point> closeButtonOnScreen(Window handle) {
    const WindowRef window = findWindow(handle);
    if (!window) return std::nullopt;
    const FrameLayout layout = layOutFrame(*window);
    if (layout.closeButton.empty()) return std::nullopt;
    // The frame layout counts from the window's own corner. With the client area at (104, 130) on
    // the screen and at (4, 30) in the layout, that corner is (100, 100), to which the button's
    // centre is added.
    return clientToScreen(handle, {}) - layout.client.topLeft() + layout.closeButton.center();
}

void injectMouseWheel(int delta) { queueInput({.kind = Kind::Wheel, .wheelDelta = delta}); }

void injectOtherProgramInFront() { deactivateApplication(); }

// `repeat` is worked out before the key is passed on. Afterwards the direct route would already
// have marked it as down, and a first press would look like a repeat.
void injectKey(VirtualKey key, bool down, bool onKeypad) {
    injectKeyWith(key, down,
                  {.repeat = down && isLiveKeyDown(key),
                   .extended = isExtendedKey(key, onKeypad),
                   .unicode = typedByKey(key, liveModifiers())});
}

// The modifiers go down before the key and up after it, since `injectKey` reads the live ones to
// find the character typed.
void injectKeyStroke(KeyStroke stroke, bool onKeypad) {
    injectModifiers(stroke.modifiers, true);
    injectKey(stroke.key, true, onKeypad);
    injectKey(stroke.key, false, onKeypad);
    injectModifiers(stroke.modifiers, false);
}

void injectText(std::string_view utf8) {
    // Goes by whole code points, so a character outside the basic plane is typed once, not as two
    // surrogates. A line feed is looked up as a carriage return. A character without a key stroke
    // goes out on `VirtualKey::Other`, which carries its code.
    for (char32_t unicode : QString::fromUtf8(utf8.data(), utf8.size()).toStdU32String()) {
        if (const auto stroke = keyOfCharacter(unicode == '\n' ? '\r' : fromUnicode(unicode).value_or(0))) {
            injectKeyStroke(*stroke);
        } else {
            strikeOtherKey({.unicode = unicode});
        }
    }
}

void injectDeadKey(char accent) { strikeOtherKey({.dead = true, .unicode = char32_t(accent)}); }
void injectComposedText(std::string_view utf8) { queueInput({.kind = Kind::Text, .text = fromUtf8(utf8)}); }

Bitmap captureScreen() { return fromQImage(captureArea(virtualDesktop())); }
Color screenPixel(Point onScreen) {
    return fromQColor(captureArea(Rect::at(onScreen, {1, 1})).pixelColor(0, 0));
}

std::optional<Color> handedPixel(Point onScreen) {
    for (Window window : topLevelWindows()) {
        QWidget* widget = windowWidget(window) ? windowWidget(window)->window() : nullptr;
        if (!isWindowVisible(window) || !widget || !widget->backingStore()) continue;
        const QPoint at = widget->mapFromGlobal(toQPoint(onScreen));
        if (!widget->rect().contains(at)) continue;
        const auto* image = dynamic_cast<const QImage*>(widget->backingStore()->paintDevice());
        // The first visible window that contains the point settles the answer. If its pixels
        // cannot be read, the result is none, not a colour from a window beneath.
        if (!image || !image->rect().contains(at)) return std::nullopt;
        return fromQColor(image->pixelColor(at));
    }
    return std::nullopt;
}

}  // namespace loom
