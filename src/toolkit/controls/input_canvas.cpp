/*
 * Passes mouse, key and focus messages of an empty control on to its parent as commands. Each
 * message is stored on the window before the command is sent, and `translate` reads it back to add
 * the point or key that a command cannot carry. Painting is handed to the parent as well.
 */
#include "toolkit/controls/input_canvas.h"

#include "core/input/key_codes.h"
#include "platform/controls/dialog.h"
#include "platform/windows/paint.h"
#include "toolkit/dialog/dialogs.h"

namespace loom {
namespace {

struct InputCanvas {
    Message lastInput;
};

// Sent, not posted, so the stored message is still the reported one while the parent handles the
// command.
Answer report(const Message& input, DlgCommandKind kind) {
    attachWindowData(input.window, InputCanvas{input});
    sendMessage(
        Message::command(parentWindow(input.window), windowId(input.window), raw(kind), input.window));
    return 0;
}

void paint(Window canvas) {
    const PaintScope scope(canvas);
    ItemDrawing drawing{.control = canvas, .dc = scope.dc(), .rect = clientRect(canvas)};
    // The payload is a local, which works because sending returns only after the parent has drawn.
    sendMessage(Message::withPayload(parentWindow(canvas), Msg::DrawItem, drawing));
}

Answer inputCanvasProc(const Message& message) {
    switch (message.id) {
    case Msg::Paint: paint(message.window); return 0;
    case Msg::LeftDown:
    case Msg::LeftDoubleClick: return report(message, DlgCommandKind::MousePressed);
    case Msg::LeftUp: return report(message, DlgCommandKind::MouseReleased);
    case Msg::MouseMove: return report(message, DlgCommandKind::MouseMoved);
    case Msg::KeyDown:
    case Msg::KeyUp:
    case Msg::Char: return report(message, DlgCommandKind::KeyCaptured);
    case Msg::SetFocus: noteDialogFocus(message.window); return report(message, DlgCommandKind::GotFocus);
    case Msg::KillFocus: return report(message, DlgCommandKind::LostFocus);
    // Characters typed with Alt go to the parent, where they can act as dialog shortcuts.
    case Msg::SysChar: return sendMessage(message.to(parentWindow(message.window)));
    // Without this the dialog would use the arrow keys to move the focus.
    case Msg::GetDialogCode: return raw(DialogCode::WantArrows);
    default: return defaultWindowProc(message);
    }
}

std::optional<DlgCommand> translate(const Message& message) {
    const Message input = inputCanvasLastInput(message.control()).value_or(Message{});
    DlgCommand command{message.commandId(), DlgCommandKind(message.notification()), input.point};
    // `Char` already carries a character, while key down and key up carry a virtual key that has
    // to be converted.
    if (command.kind == DlgCommandKind::KeyCaptured)
        command.keyCode = int(input.id == Msg::Char ? input.character() : keyFromVirtualKey(input.key(), 0));
    return command;
}

}  // namespace

void inputCanvasRegisterClass() {
    registerWindowClass({.name = std::string(kInputCanvasClass),
                         .proc = inputCanvasProc,
                         .background = SystemColor::Window,
                         .doubleClicks = true});
    dlgSetCommandTranslator(kInputCanvasClass, translate);
}

// Empty until the first input is reported; afterwards a copy that later input does not change.
std::optional<Message> inputCanvasLastInput(Window canvas) {
    const auto* state = windowData<InputCanvas>(canvas);
    return state ? std::optional(state->lastInput) : std::nullopt;
}

}  // namespace loom
