// Takes the user's input away from Qt before any widget sees it, and queues it.

#include <QApplication>
#include <QMenuBar>
#include <QWindow>

#include "platform/qt/input_queue.h"
#include "platform/qt/window_state.h"

namespace loom {
namespace {

using Kind = RawInput::Kind;

/// The lock keys among X11's modifier bits.
constexpr quint32 kCapsLockBit = 0x02;
constexpr quint32 kNumLockBit = 0x10;

/// The key that went down at each place of the keyboard: Shift may change its name before it comes up.
std::map<quint32, VirtualKey> keysByScanCode;

// A widget is judged by the native window that its top-level widget lives in, since these events
// reach widgets as well as windows.
bool isOurs(const QObject* receiver) {
    const auto* widget = qobject_cast<const QWidget*>(receiver);
    return bool(
        windowOnDesktop(widget ? widget->window()->windowHandle() : qobject_cast<const QWindow*>(receiver)));
}

/// Queues input, or only notes it when it is Qt's. Returns whether it was queued.
bool deliver(const RawInput& input, bool forQt) {
    if (!forQt) {
        queueInput(input);
    } else if (input.key != VirtualKey::None) {
        // Input that Qt keeps never passes through the queue, so a key or button has its state set
        // right here. Moves and wheel turns carry no key and leave nothing to note.
        setLiveKey(input.key, input.down);
        catchUpKeyState();
    }
    return !forQt;
}

// Returns true when the event is to go no further. While a Qt popup is open, or when the window is
// not one of ours, Qt gets the event and only the live state is updated.
bool takeMouseEvent(Window topLevel, const QSinglePointEvent& event) {
    const bool forQt = !topLevel || QApplication::activePopupWidget();
    setLivePointer(fromQPoint(event.globalPosition().toPoint()));
    setLiveModifiers(fromQtModifiers(event.modifiers()));
    RawInput input{.topLevel = topLevel};
    // A button other than these three leaves `key` at None, so its event is delivered without a
    // button.
    for (VirtualKey button : {VirtualKey::LeftButton, VirtualKey::RightButton, VirtualKey::MiddleButton}) {
        if (toQtButton(button) == event.button()) input.key = button;
        // A release can get lost while the desktop has the pointer.
        if (!event.buttons().testFlag(toQtButton(button))) setLiveKey(button, false);
    }
    if (event.type() == QEvent::Wheel) {
        const QPoint turn = static_cast<const QWheelEvent&>(event).angleDelta();
        // A turn that is purely sideways is passed on as a wheel turn with Shift, which
        // `scrollByWheel` takes as horizontal.
        if (turn.y() == 0 && turn.x() != 0) setLiveModifiers(liveModifiers() | KeyModifier::Shift);
        input.kind = Kind::Wheel;
        // The vertical part wins when a touchpad reports both.
        input.wheelDelta = turn.y() != 0 ? turn.y() : turn.x();
    } else if (event.type() == QEvent::MouseButtonDblClick) {
        // It follows the press that it is about.
        if (!forQt) markLastPressDouble();
        return !forQt;
    } else if (input.key != VirtualKey::None) {
        input.kind = Kind::Button;
        input.down = event.type() == QEvent::MouseButtonPress;
        if (input.down && !forQt) {
            // The global position less the local one is the window's corner on the screen: 500,
            // 300 less 40, 30 gives 460, 270. This is noted before the press is queued.
            notePressedAt(topLevel, fromQPoint((event.globalPosition() - event.position()).toPoint()));
            syncFocus();
        }
    }
    return deliver(input, forQt);
}

bool takeKeyEvent(Window topLevel, const QKeyEvent& event) {
    const bool forQt = !topLevel || qtKeyboardOwner();
    const bool down = event.type() == QEvent::KeyPress;
    VirtualKey key = virtualKeyOf(event);
    if (down) keysByScanCode[event.nativeScanCode()] = key;
    // A scan code of 0 names no place on the keyboard, so such a release keeps the name from its
    // own event.
    if (!down && event.nativeScanCode() != 0) key = keysByScanCode[event.nativeScanCode()];
    // Qt may report a held key as alternating releases and presses. With those releases dropped,
    // it reads as down, down, down and one final up.
    if (key == VirtualKey::None || (!down && event.isAutoRepeat())) return !forQt;

    const KeyModifiers modifiers = fromQtModifiers(event.modifiers());
    const KeyDetails details = keyDetailsOf(event, key);
    setLiveModifiers(modifiers);
    setKeyToggled(VirtualKey::CapsLock, event.nativeModifiers() & kCapsLockBit);
    setKeyToggled(VirtualKey::NumLock, event.nativeModifiers() & kNumLockBit);
    // Only a key pressed plain or with Shift teaches its character, as Ctrl and the like can
    // change the text that comes with it.
    if (down && modifiers.without(KeyModifier::Shift).empty()) {
        learnKeyCharacter(key, modifiers.has(KeyModifier::Shift), details.unicode);
    }
    return deliver({.kind = Kind::Key, .key = key, .down = down, .details = details}, forQt);
}

/// What is still being composed stays in the event, for an edit control to show.
void takeCommittedText(QInputMethodEvent& event) {
    if (event.commitString().isEmpty()) return;
    queueInput({.kind = Kind::Text, .text = fromQString(event.commitString())});
    // Cleared because the event still goes on to its widget, which would otherwise insert the same
    // text again.
    event.setCommitString({});
}

// Installed on the application, it sees events ahead of their receivers, and returning true stops
// them there. Qt hands mouse and key events to the window first and then again to a widget inside
// it, so they are taken at the window, once.
class InputFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* receiver, QEvent* event) override {
        // The cast holds only for a window, so this is called after `isWindowType` has been
        // checked.
        const auto topLevel = [receiver] { return windowOnDesktop(static_cast<QWindow*>(receiver)); };
        switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            return receiver->isWindowType() &&
                   takeMouseEvent(topLevel(), *static_cast<QSinglePointEvent*>(event));
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return receiver->isWindowType() && takeKeyEvent(topLevel(), *static_cast<QKeyEvent*>(event));
        case QEvent::ShortcutOverride:
            // Accepting it keeps Qt's own shortcuts and mnemonics from acting.
            if (!isOurs(receiver) || qtKeyboardOwner()) return false;
            event->accept();
            return true;
        case QEvent::InputMethod:
            if (isOurs(receiver)) takeCommittedText(*static_cast<QInputMethodEvent*>(event));
            return false;
        case QEvent::Leave:
            if (receiver->isWindowType() && topLevel()) postCall({}, notePointerLeft);
            return false;
        case QEvent::Enter:
        // These are swallowed for our windows, except while Qt owns the keyboard.
        case QEvent::ContextMenu: return receiver->isWindowType() && topLevel() && !qtKeyboardOwner();
        default: return false;
        }
    }
};

}  // namespace

// The application has to exist by now. As its child, the filter is deleted along with it.
void installInputFilter() { qApp->installEventFilter(new InputFilter(qApp)); }

// Goes by the class name, which also matches classes derived from it, and takes the first that is
// visible and enabled.
QWidget* openQtChooser() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->isEnabled() && widget->inherits("QFileDialog")) return widget;
    }
    return nullptr;
}

// The widget of Qt's that should get the keys now, or null when they are the program's. An open
// popup goes before a file dialog, and that before a menu bar.
QWidget* qtKeyboardOwner() {
    if (QWidget* popup = QApplication::activePopupWidget()) return popup;
    if (QWidget* modal = openQtChooser()) return modal->focusWidget() ? modal->focusWidget() : modal;
    auto* bar = qobject_cast<QMenuBar*>(QApplication::focusWidget());
    // A menu bar that merely has the focus does not count until one of its entries is active.
    return bar && bar->activeAction() ? bar : nullptr;
}

}  // namespace loom
