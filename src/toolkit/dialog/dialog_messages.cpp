// Turns the messages of a framework dialog into calls of its handler.

#include "platform/base/scope.h"
#include "platform/controls/dialog.h"
#include "platform/controls/tab_control.h"
#include "platform/drawing/shapes.h"
#include "toolkit/dialog/control_classes.h"
#include "toolkit/dialog/dialog_instance.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialog_placement.h"
#include "toolkit/toolbar/toolbar.h"
#include "toolkit/windows/child_windows.h"
#include "toolkit/windows/windoid.h"

namespace loom {
namespace {

using Handled = std::optional<Answer>;

/// Nothing for what handlers are not told.
std::optional<DlgCommandKind> kindOfNote(ControlNote note, ControlKind control) {
    const bool combo = control == ControlKind::Combo;
    switch (note) {
    case ControlNote::Clicked: return DlgCommandKind::Clicked;
    case ControlNote::DoubleClicked: return DlgCommandKind::DoubleClicked;
    case ControlNote::SelectionChanged: return DlgCommandKind::Changed;
    case ControlNote::TextChanged: return combo ? std::nullopt : std::optional(DlgCommandKind::Changed);
    case ControlNote::GotFocus: return combo ? std::nullopt : std::optional(DlgCommandKind::GotFocus);
    case ControlNote::LostFocus: return combo ? std::nullopt : std::optional(DlgCommandKind::LostFocus);
    case ControlNote::TabChosen: break;
    }
    return raw(note) == kEnterInEditNote ? std::optional(DlgCommandKind::Clicked) : std::nullopt;
}

void switchTab(DlgHandler& handler, Window tabs, int to) {
    const int from = currentTab(tabs);
    if (from == to || (from != 0 && !handler.onValidate({windowId(tabs), DlgCommandKind::Clicked}))) return;
    handler.onSwitchTab(from, to);
}

void commandFromKeyboard(DlgHandler& handler, const Message& message) {
    if (message.commandId() != kOkItem || message.notification() != 0)
        return handler.onCommand({message.commandId()});
    const int button = dlgDefaultPushButton(handler.dialog());
    dlgSendValidated(handler,
                     {button != 0 && button != kSecondOkItem ? button : kOkItem, DlgCommandKind::Clicked});
}

void translateCommand(DlgHandler& handler, const Message& message) {
    const Window control = message.control();
    if (!control) return commandFromKeyboard(handler, message);
    if (const DlgCommandTranslator* translate = dlgCommandTranslatorOf(control)) {
        if (const auto command = (*translate)(message)) handler.onCommand(*command);
        return;
    }
    const ControlSpec* spec = controlSpecOf(control);
    if (!spec || spec->kind == ControlKind::Custom) return handler.onCommand({message.commandId()});
    if (spec->kind == ControlKind::TabStrip) return switchTab(handler, control, message.commandId());

    if (isEditControl(control)) tbarSetDirty();
    const std::optional<DlgCommandKind> kind = kindOfNote(noteOf(message), spec->kind);
    if (!kind) return;
    if (spec->kind != ControlKind::PushButton) return handler.onCommand({message.commandId(), *kind});
    dlgSendValidated(handler, {message.commandId() == kSecondOkItem ? kOkItem : message.commandId(), *kind});
}

void dlgOwnerDraw(DlgHandler& handler, const ItemDrawing& request) {
    DlgDrawing drawing{.item = windowId(request.control),
                       .selected = request.selected,
                       .dc = request.dc,
                       .rect = request.rect};
    if (request.entry) {
        drawing.position = *request.entry + 1;
        drawing.data = listEntryData(request.control, *request.entry);
        drawing.text = listEntryText(request.control, *request.entry);
    }
    if (!request.focusOnly) handler.onDrawItem(drawing);
    if (!request.focusOnly && !request.focused) return;
    if (isControlOfKind(request.control, ControlKind::List)) return drawFocusRect(request.dc, request.rect);
    handler.onDrawItemFocus(drawing, request.focused);
}

void reportGeometry(DlgInstance& instance, const Message& message) {
    if (instance.notifyGuard || !dlgIsFrameworkWindow(message.window)) return;
    const ScopedValue guard(instance.notifyGuard, true);
    DlgHandler& handler = *instance.handler;
    if (message.id == Msg::Move) handler.onMove(dlgMainRectOf(message.window).topLeft());
    if (message.id == Msg::Size)
        handler.onResize(message.clientSize(), message.showState() == ShowState::Maximized);
    if (message.id == Msg::GetMinMaxInfo) handler.onSizeLimits(message.payload<SizeLimits>());
}

Handled dlgClassMessage(DlgInstance& instance, const Message& message) {
    DlgHandler& handler = *instance.handler;
    const MouseKeys buttons = message.mouseKeys() & kMouseButtons;
    switch (message.id) {
    case Msg::Move:
    case Msg::Size:
    case Msg::GetMinMaxInfo: reportGeometry(instance, message); return std::nullopt;
    case Msg::Close: handler.onCloseBox(); return 0;
    case Msg::Command: translateCommand(handler, message); return 0;
    case Msg::DrawItem: dlgOwnerDraw(handler, message.payload<ItemDrawing>()); return 1;
    case Msg::MeasureItem: return handler.onMeasureItem(windowId(message.control()));
    case Msg::MouseMove: handler.onMouseMove(message.point, buttons); return 0;
    case Msg::LeftDown: handler.onMouseDown(message.point, buttons); return 0;
    case Msg::LeftUp: handler.onMouseUp(message.point, buttons); return 0;
    default: return std::nullopt;
    }
}

Answer answerClickBelow(DlgHandler& handler, Window clicked) {
    const auto other = dlgHandlerOf(clicked);
    return raw(other && other->toleratesOtherWindows() ? WindowUse::Allowed : handler.onClickBelow(clicked));
}

Handled dlgActivationMessage(DlgHandler& handler, const Message& message) {
    const Window dialog = message.window;
    if (message.id == Msg::Activate) {
        dlgNoteActivation(dialog, message.flag());
        handler.onActivate(message.flag());
    } else if (message.id == kMsgChildActive) {
        dlgNoteActivation(dialog, message.flag());
        const Window focus = lastFocusedControl(dialog);
        const bool restores =
            message.flag() && parentWindow(dialog) && isWindowVisible(focus) && isWindowEnabled(focus);
        if (!message.flag()) noteDialogFocus(focus);
        if (restores) wndSetFocus(focus);
        handler.onActivate(message.flag());
        return restores;
    } else if (message.id == kMsgMayUseWindow) {
        return answerClickBelow(handler, message.otherWindow());
    } else if (kForeignMouseMessages.contains(message.id)) {
        const Msg mouse = Msg(raw(message.id) - raw(kForeignMouseMessages.first) + raw(Msg::MouseMove));
        return handler.onMouseElsewhere(message.as(mouse));
    }
    return std::nullopt;
}

/// A floating dialog comes and goes with the other palettes.
Answer paletteProc(const Message& message, const WindowProc& next) {
    if (message.id == Msg::NcCreate) windoidMark(message.window);
    if (message.id == Msg::ShowWindow || message.id == Msg::ActivateApp) return windoidProc(message);
    const Handled answer = windoidMessage(message);
    return answer ? *answer : next(message);
}

}  // namespace

Answer dlgWindowProc(const Message& message, const WindowProc& next) {
    DlgInstance* instance = windowData<DlgInstance>(message.window);
    if (!instance || instance->stage == DlgInstance::Stage::Ended) return next(message);
    if (const Handled answer = instance->handler->onMessage(message)) return *answer;

    if (parentWindow(message.window)) {
        if (const Handled answer = wndChildMessage(message)) return *answer;
    }
    if (!isModalDialog(message.window)) {
        if (const Handled answer = dlgActivationMessage(*instance->handler, message)) return *answer;
    }
    if (const Handled answer = dlgClassMessage(*instance, message)) return *answer;
    return windowStyle(message.window).has(WindowStyle::ToolWindow) ? paletteProc(message, next)
                                                                    : next(message);
}

}  // namespace loom
