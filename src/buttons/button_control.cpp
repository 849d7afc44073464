/*
 * Turns window messages into the looks of a push button and into commands for its parent. Each
 * window carries a ButtonControl, attached at NcCreate; the setters alter it through change, and
 * paint combines it with the window's text, enabling and focus. A mouse click is spread over
 * press, move and release, which the mouse capture holds together, while the space bar goes
 * through a whole click in clickByKey. A click does not toggle the check mark here: that changes
 * only through custbuttSetChecked.
 */
#include "buttons/button_control.h"

#include "buttons/button_drawing.h"
#include "platform/controls/dialog.h"
#include "platform/controls/tool_tip.h"
#include "platform/drawing/shapes.h"
#include "platform/windows/focus.h"
#include "platform/windows/paint.h"
#include "platform/windows/placement.h"
#include "toolkit/dialog/dialogs.h"

namespace loom {
namespace {

constexpr int kFocusInset = 2;
/// The button shows no more of its window text than this.
constexpr size_t kLongestLabel = 255;

struct ButtonControl {
    BuiltInButton button = BuiltInButton::Windows31Push;
    ButtonState state = ButtonState::Up;
    bool checked = false;
    UiFont font = UiFont::System;
};

// A window without a control spec has none of the styles.
bool hasStyle(Window window, ButtonControlStyle style) {
    const ControlSpec* spec = controlSpecOf(window);
    return spec && (spec->customStyle & raw(style)) != 0;
}

// Stores one field and redraws only if it differed, as std::exchange hands back the old value. The
// update follows at once, so that the Down of clickByKey is seen before its Up. A window without a
// ButtonControl is left alone.
template <typename T>
void change(Window window, T ButtonControl::*member, T value) {
    auto* control = windowData<ButtonControl>(window);
    if (!control || std::exchange(control->*member, value) == value) return;
    invalidateWindow(window, false);
    updateWindow(window);
}

void paint(Window window, const ButtonControl& control) {
    const PaintScope scope(window);
    const Rect client = clientRect(window);
    const std::string label = windowText(window).substr(0, kLongestLabel);
    // Disabled is worked out at each painting and not stored, so a window that is enabled again
    // shows the state it had.
    const ButtonState state = isWindowEnabled(window) ? control.state : ButtonState::Disabled;
    fillRect(scope.dc(), client, systemColor(SystemColor::ButtonFace));
    buttonDrawFull(scope.dc(), builtInButtonId(control.button),
                   {.label = label, .state = withCheck(state, control.checked), .controlFont = control.font},
                   client);
    if (focusWindow() == window) drawFocusRect(scope.dc(), client.inflated(-kFocusInset));
}

// A click is reported whatever the style, the other kinds only with ReportsMouse. The command is
// posted, so the parent acts on it after the button has finished with its own mouse message.
void report(Window window, DlgCommandKind kind) {
    if (kind == DlgCommandKind::Clicked || hasStyle(window, ButtonControlStyle::ReportsMouse))
        postMessage(Message::command(parentWindow(window), windowId(window), raw(kind), window));
}

void press(Window window) {
    withdrawToolTip();
    report(window, DlgCommandKind::MousePressed);
    custbuttSetState(window, ButtonState::Down);
    // Returning before the capture is taken makes release stop early, so the click is not reported
    // a second time and the button is not raised.
    if (hasStyle(window, ButtonControlStyle::ReportsAtOnce)) return report(window, DlgCommandKind::Clicked);
    setMouseCapture(window);
}

void move(const Message& mouse) {
    const Window window = mouse.window;
    const Rect client = clientRect(window);
    report(window, DlgCommandKind::MouseMoved);
    // While the button holds the capture, dragging off it raises it and dragging back sinks it, by
    // the same test that decides in release whether there is a click.
    if (captureWindow() == window) {
        custbuttSetState(window, client.contains(mouse.point) ? ButtonState::Down : ButtonState::Up);
    } else if (const ControlSpec* spec = controlSpecOf(window); spec && !spec->toolTip.empty()) {
        offerToolTip(window, client, spec->toolTip);
    }
    const Window parent = parentWindow(window);
    // The parent gets the movement as well, with the point in its own coordinates.
    sendMessage(mouse.to(parent).at(mapWindowPoint(window, parent, mouse.point)));
}

/// The button shows the push before its parent hears of it.
void clickByKey(Window window) {
    custbuttSetState(window, ButtonState::Down);
    custbuttSetState(window, ButtonState::Up);
    sendMessage(
        Message::command(parentWindow(window), windowId(window), raw(DlgCommandKind::Clicked), window));
}

void release(Window window, Point point) {
    report(window, DlgCommandKind::MouseReleased);
    // Without the capture, either press has already reported the click or something else took the
    // capture meanwhile; neither makes a click now.
    if (captureWindow() != window) return;
    // Giving up the capture brings CaptureChanged, which raises the button before the click is
    // reported.
    releaseMouseCapture();
    if (clientRect(window).contains(point)) report(window, DlgCommandKind::Clicked);
}

Answer buttonControlProc(const Message& message) {
    const Window window = message.window;
    switch (message.id) {
    // paint uses this data without testing for null, so it must be there first. The message still
    // goes on to defaultWindowProc, whose answer lets the creation continue.
    case Msg::NcCreate: attachWindowData<ButtonControl>(window); break;
    case Msg::Paint: paint(window, *windowData<ButtonControl>(window)); return 0;
    case Msg::LeftDown: press(window); return 0;
    case Msg::MouseMove: move(message); return 0;
    case Msg::LeftUp: release(window, message.point); return 0;
    case Msg::CaptureChanged: custbuttSetState(window, ButtonState::Up); return 0;
    case Msg::KeyDown:
        // Holding the bar down repeats the message, and only the first one clicks.
        if (message.key() == VirtualKey::Space && !message.isRepeat()) clickByKey(window);
        return 0;
    case Msg::SetFocus: noteDialogFocus(window); [[fallthrough]];
    case Msg::KillFocus:
    case Msg::Enable:
    // This only marks the window. defaultWindowProc stores a new text afterwards, and the painting
    // that follows reads it.
    case Msg::SetText: invalidateWindow(window, false); break;
    default: break;
    }
    return defaultWindowProc(message);
}

}  // namespace

void custbuttRegisterClass() {
    registerWindowClass(
        {.name = std::string(kButtonControlClass), .proc = buttonControlProc, .redrawOnResize = true});
    dlgSetCommandTranslator(kButtonControlClass, [](const Message& message) {
        return DlgCommand{message.commandId(), DlgCommandKind(message.notification())};
    });
}

void custbuttSetButton(Window control, BuiltInButton button) {
    change(control, &ButtonControl::button, button);
}

// A window without a ButtonControl answers with number 0, Windows31Push, which is also a real
// button.
BuiltInButton custbuttGetButton(Window window) {
    const auto* control = windowData<ButtonControl>(window);
    return control ? control->button : BuiltInButton{};
}

void custbuttSetChecked(Window control, bool checked) { change(control, &ButtonControl::checked, checked); }

bool custbuttIsChecked(Window window) {
    const auto* control = windowData<ButtonControl>(window);
    return control && control->checked;
}

void custbuttSetState(Window control, ButtonState state) { change(control, &ButtonControl::state, state); }

void custbuttSetFont(Window control, UiFont font) { change(control, &ButtonControl::font, font); }

}  // namespace loom
