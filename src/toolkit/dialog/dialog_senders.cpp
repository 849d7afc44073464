// How the rest of the program reaches a dialog's handler.

#include "toolkit/dialog/dialog_instance.h"

namespace loom {

std::shared_ptr<DlgHandler> dlgHandlerOf(Window dialog) {
    const DlgInstance* instance = windowData<DlgInstance>(dialog);
    return instance ? instance->handler : nullptr;
}

int dlgDispatch(Window dialog, const DlgEvent& event) {
    const auto handler = dlgHandlerOf(dialog);
    return handler ? handler->onEvent(event) : 0;
}

void dlgBroadcastEvent(const DlgEvent& event) {
    for (Window dialog : dlgOpenDialogs()) dlgDispatch(dialog, event);
}

void dlgSendCommand(Window dialog, const DlgCommand& command) {
    if (const auto handler = dlgHandlerOf(dialog)) handler->onCommand(command);
}

void dlgSendValidated(DlgHandler& handler, const DlgCommand& command) {
    if (command.item == kCancelItem || handler.onValidate(command)) dlgSendCommand(handler.dialog(), command);
}

DlgEditMenuState dlgSendMenuUpdate(Window dialog) {
    const auto handler = dlgHandlerOf(dialog);
    return handler ? handler->editMenuState() : DlgEditMenuState{};
}

void dlgEditCommand(Window dialog, EditAction action) {
    if (const auto handler = dlgHandlerOf(dialog)) handler->onEditCommand(action);
}

bool dlgTakesPastedText(Window dialog) {
    const auto handler = dlgHandlerOf(dialog);
    return handler && handler->takesPastedText();
}

DlgTextTarget* dlgTextTarget(Window dialog) {
    const auto handler = dlgHandlerOf(dialog);
    return handler ? handler->textTarget() : nullptr;
}

bool dlgSendKeyEvent(Window dialog) {
    const auto handler = dlgHandlerOf(dialog);
    return handler && handler->wantsTabKey();
}

}  // namespace loom
