// Turns messages back into Qt events for hosted widgets.

#include <QApplication>

#include "platform/qt/input_queue.h"
#include "platform/qt/window_state.h"
#include "platform/text/code_page.h"
#include "platform/windows/focus.h"

namespace loom {
namespace {

struct WidgetInputState {
    QPointer<QWidget> hovered;
    QPointer<QWidget> pressed;
    std::string character;  ///< a lead byte that waits for its partner
} state;

struct MouseEventKind {
    Msg id;
    QEvent::Type type;
    Qt::MouseButton button;
};

constexpr MouseEventKind kMouseEvents[] = {
    {Msg::MouseMove, QEvent::MouseMove, Qt::NoButton},
    {Msg::LeftDown, QEvent::MouseButtonPress, Qt::LeftButton},
    {Msg::LeftUp, QEvent::MouseButtonRelease, Qt::LeftButton},
    {Msg::LeftDoubleClick, QEvent::MouseButtonDblClick, Qt::LeftButton},
    {Msg::RightDown, QEvent::MouseButtonPress, Qt::RightButton},
    {Msg::RightUp, QEvent::MouseButtonRelease, Qt::RightButton},
    {Msg::RightDoubleClick, QEvent::MouseButtonDblClick, Qt::RightButton},
    {Msg::MiddleDown, QEvent::MouseButtonPress, Qt::MiddleButton},
    {Msg::MiddleUp, QEvent::MouseButtonRelease, Qt::MiddleButton},
    {Msg::MiddleDoubleClick, QEvent::MouseButtonDblClick, Qt::MiddleButton},
};

const MouseEventKind& kindOf(Msg id) { return *std::ranges::find(kMouseEvents, id, &MouseEventKind::id); }

QWidget* partAt(QWidget* widget, Point point) {
    QWidget* part = widget->childAt(toQPoint(point));
    return part ? part : widget;
}

void hover(QWidget* widget, QPoint local) {
    if (state.hovered == widget) return;
    leaveHoveredWidget();
    state.hovered = widget;
    QEnterEvent enter(local, local, widget->mapToGlobal(local));
    sendToQt(widget, enter);
    widget->update();
}

void sendMouse(QWidget* widget, const MouseEventKind& kind, QPoint local, Qt::MouseButtons held) {
    held.setFlag(kind.button, kind.type != QEvent::MouseButtonRelease);
    QMouseEvent event(kind.type, local, widget->mapToGlobal(local), kind.button, held,
                      toQtModifiers(keyModifiers()));
    sendToQt(widget, event);
}

void forwardMouse(QWidget* hosted, const Message& message) {
    const MouseEventKind& kind = kindOf(message.id);
    const bool release = kind.type == QEvent::MouseButtonRelease;
    const bool dragging =
        captureWindow() == message.window && state.pressed && hosted->isAncestorOf(state.pressed);
    const QPointer<QWidget> target = dragging ? state.pressed.data() : partAt(hosted, message.point);
    const QPoint local = target->mapFrom(hosted, toQPoint(message.point));
    hover(target, local);
    if (kind.button != Qt::NoButton && !release) {
        state.pressed = target;
        setMouseCapture(message.window);
    }
    if (target) sendMouse(target, kind, local, toQtButtons(message.mouseKeys()));
    if (target && message.id == Msg::RightUp && hosted->testAttribute(Qt::WA_InputMethodEnabled)) {
        QContextMenuEvent editMenu(QContextMenuEvent::Mouse, local, target->mapToGlobal(local));
        sendToQt(target, editMenu);
    }
    // A list that has dropped down gets the release itself.
    const bool over =
        (release && !message.mouseKeys().hasAny(kMouseButtons)) || QApplication::activePopupWidget();
    if (over && captureWindow() == message.window) releaseMouseCapture();
    if (kind.button != Qt::NoButton) syncFocus();
}

bool forwardWheel(QWidget* hosted, const Message& message) {
    QWidget* target = partAt(hosted, message.point);
    const QPoint local = target->mapFrom(hosted, toQPoint(message.point));
    QWheelEvent event(local, target->mapToGlobal(local), {}, {0, message.wheelDelta()},
                      toQtButtons(message.mouseKeys()), toQtModifiers(keyModifiers()), Qt::NoScrollPhase,
                      false);
    sendToQt(target, event);
    return event.isAccepted();
}

void sendKey(QWidget* widget, QEvent::Type type, int key, KeyModifiers modifiers, const QString& text,
             bool repeat) {
    while (widget->focusProxy()) widget = widget->focusProxy();
    QKeyEvent event(type, key, toQtModifiers(modifiers), text, repeat);
    sendToQt(widget, event);
}

void forwardKey(QWidget* hosted, const Message& message) {
    const VirtualKey key = message.key();
    const bool actsOnCharacter = key == VirtualKey::Tab || key == VirtualKey::Enter ||
                                 (key == VirtualKey::Backspace && !isKeyDown(VirtualKey::Control));
    if (actsOnCharacter) return;
    const QEvent::Type type = message.id == Msg::KeyUp ? QEvent::KeyRelease : QEvent::KeyPress;
    sendKey(hosted, type, qtKeyOf(key), keyModifiers(), {}, message.isRepeat());
}

void forwardCharacter(QWidget* hosted, const Message& message) {
    state.character += char(message.character());
    if (state.character.size() == 1 && isLeadByte(state.character.front())) return;
    const QString text = toQString(std::exchange(state.character, {}));
    const auto type = [&](int key) { sendKey(hosted, QEvent::KeyPress, key, {}, text, message.isRepeat()); };
    switch (text.front().unicode()) {
    case '\b': return type(Qt::Key_Backspace);
    case '\t': return type(Qt::Key_Tab);
    case '\r':
    case '\n': return type(Qt::Key_Return);
    default:
        if (text.front().isPrint()) type(Qt::Key_unknown);
    }
}

}  // namespace

Answer hostedWidgetProc(const Message& message) {
    QWidget* hosted = hostedWidget(message.window);
    if (!hosted) return defaultWindowProc(message);
    const bool dropsList = message.id == Msg::SysKeyDown && message.key() == VirtualKey::Down;
    if (kMouseMessages.contains(message.id)) {
        forwardMouse(hosted, message);
    } else if (message.id == Msg::KeyDown || message.id == Msg::KeyUp || dropsList) {
        forwardKey(hosted, message);
    } else if (message.id == Msg::Char) {
        forwardCharacter(hosted, message);
    } else if (message.id != Msg::MouseWheel || !forwardWheel(hosted, message)) {
        return defaultWindowProc(message);
    }
    return 0;
}

void forwardToMenuBar(const WindowState& window, const Message& message) {
    if (!window.menuBar) return;
    QWidget* bar = window.menuBar->widget();
    const QPoint local = toQPoint(message.point - windowRect(window.handle).topLeft()) - bar->pos();
    hover(bar, local);
    sendMouse(bar, kindOf(clientMouseMessage(message.id)), local, {});
}

void leaveHoveredWidget() {
    const QPointer<QWidget> left = std::exchange(state.hovered, nullptr);
    if (!left) return;
    left->update();
    QEvent leave(QEvent::Leave);
    sendToQt(left, leave);
}

}  // namespace loom
