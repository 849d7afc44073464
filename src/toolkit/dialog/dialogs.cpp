#include "toolkit/dialog/dialogs.h"

#include <map>

#include "core/alerts/alerts.h"
#include "platform/controls/dialog.h"
#include "platform/text/code_page.h"
#include "platform/windows/caret.h"
#include "platform/windows/focus.h"
#include "toolkit/dialog/control_classes.h"
#include "toolkit/dialog/dialog_instance.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialog_placement.h"
#include "toolkit/dialog/file_dialogs.h"
#include "toolkit/dialog/host.h"
#include "toolkit/windows/child_windows.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

struct FrameworkState {
    std::map<DialogId, DlgHandlerFactory> handlerTable;
    std::map<std::string, DlgCommandTranslator> translators;  // by the class name in lower case
    DialogHooks hooks;
    std::vector<Window> open;
    Window active;
} state;

using Stage = DlgInstance::Stage;

ChainedProc procedureFor(std::shared_ptr<DlgHandler> handler) {
    return [handler](const Message& message, const WindowProc& next) {
        if (message.id == Msg::NcCreate) DlgInstance::attach(message.window, handler);
        if (message.id == Msg::Destroy) {
            std::erase(state.open, message.window);
            wndUnregister(message.window);
        }
        return dlgWindowProc(message, next);
    };
}

Window createFor(const std::shared_ptr<DlgHandler>& handler) {
    if (const auto layout = handler->ownLayout())
        return createDialog(*layout, wndMainWindow(), procedureFor(handler));
    return createDialog(raw(handler->dialogId()), wndMainWindow(), procedureFor(handler));
}

int runFor(DlgHandler& handler, const ChainedProc& proc) {
    const Window owner = activeWindow() ? activeWindow() : wndMainWindow();
    const auto layout = handler.ownLayout();
    return (layout ? runDialog(*layout, owner, proc) : runDialog(raw(handler.dialogId()), owner, proc))
        .value_or(kDialogFailed);
}

void enlist(const DlgHandler& handler) {
    state.open.push_back(handler.dialog());
    wndRegister(handler.dialog(), windowTypeOf(handler.dialogId()), handler.userValue());
}

bool dlgInitInstance(DlgHandler& handler, std::optional<Point> position) {
    for (Window control : childWindows(handler.dialog())) {
        if (isEditControl(control)) watchEditSelection(control);
    }
    position ? handler.onPlaceAt(*position) : handler.onPlace();
    if (!handler.onCreate()) return false;
    const bool filled = handler.onBuildTabs() && handler.onFill();
    DlgInstance* instance = windowData<DlgInstance>(handler.dialog());
    // A handler may have ended its own dialog by now.
    if (!instance || instance->stage != Stage::Opening) return true;
    if (!filled) {
        instance->stage = Stage::Ended;
        handler.onRelease();
        return false;
    }
    instance->stage = Stage::Open;
    handler.onFilled();
    if (state.hooks.dialogOpened) state.hooks.dialogOpened(handler.dialog());
    return true;
}

/// False when the dialog is already ending.
bool dlgEndEvents(DlgHandler& handler, int item, DlgEnding ending) {
    const Window dialog = handler.dialog();
    if (windowData<DlgInstance>(dialog)->stage >= Stage::Ending) return false;
    windowData<DlgInstance>(dialog)->stage = Stage::Ending;
    windowData<DlgInstance>(dialog)->cancelling = item == kCancelItem && ending == DlgEnding::Cancelled;

    // A field that loses the focus finishes its edit.
    if (const Window control = dlgItem(dialog, item); isWindowVisible(control)) setFocusWindow(control);
    if (item == kCancelItem) cancelInputComposition();
    if (item == kCancelItem && ending == DlgEnding::Cancelled) handler.onCancel();
    handler.onClosing(item);
    if (auto* instance = windowData<DlgInstance>(dialog)) instance->stage = Stage::Ended;
    handler.onRelease();
    return true;
}

bool isTolerant(Window window) {
    const auto handler = dlgHandlerOf(window);
    return handler && handler->toleratesOtherWindows();
}

bool disablesWindowsBelow(Window window) {
    return dlgIsFrameworkWindow(window) && parentWindow(window) && !isTolerant(window);
}

void disableWindowsBelow(Window dialog) {
    for (Window below = siblingBelow(dialog); below; below = siblingBelow(below)) {
        if (!isTolerant(below) && enableWindow(below, false)) {
            windowData<DlgInstance>(dialog)->disabledBelow.push_back(below);
        }
    }
}

/// What another such dialog keeps disabled stays so.
void enableWindowsBelow(Window dialog) {
    for (Window window : std::exchange(windowData<DlgInstance>(dialog)->disabledBelow, {}))
        enableWindow(window, true);
    for (Window below = siblingBelow(dialog); below; below = siblingBelow(below)) {
        enableWindow(below, true);
        if (disablesWindowsBelow(below)) break;
    }
}

void dlgDestroyModeless(Window dialog) {
    if (disablesWindowsBelow(dialog)) enableWindowsBelow(dialog);
    wndDestroy(dialog);
    dlgBroadcastEvent({.code = DlgEventCode::DialogOpenedOrClosed, .value = 0});
}

std::shared_ptr<DlgHandler> handlerFromTable(DialogId id) {
    return dlgHasHandler(id) ? state.handlerTable[id]() : nullptr;
}

void reportFailure(DialogFailedMessage message) { alertShow(Alert::DialogFailed, message); }

ChainedProc registeringProc(int layout, uint32_t id, ChainedProc proc) {
    return [=](const Message& message, const WindowProc& next) {
        if (message.id == Msg::InitDialog) wndRegister(message.window, WindowType(layout), id);
        if (message.id == Msg::Destroy) wndUnregister(message.window);
        return proc ? proc(message, next) : next(message);
    };
}

}  // namespace

bool dlgRegisterClasses() { return registerDialogControlClasses(); }

void dlgFreeResources() {
    state = {};
    dlgForgetPlacements();
}

DialogHooks& dialogHooks() { return state.hooks; }

void dlgSetHandler(DialogId id, DlgHandlerFactory make) { state.handlerTable[id] = std::move(make); }

bool dlgHasHandler(DialogId id) { return state.handlerTable.contains(id); }

std::shared_ptr<DlgHandler> dlgMakeHandler(DialogId id) {
    const auto found = state.handlerTable.find(id);
    return found == state.handlerTable.end() ? nullptr : found->second();
}

void dlgSetCommandTranslator(std::string_view className, DlgCommandTranslator translate) {
    state.translators[textToLower(className)] = std::move(translate);
}

const DlgCommandTranslator* dlgCommandTranslatorOf(Window control) {
    const auto found = state.translators.find(textToLower(windowClassName(control)));
    return found == state.translators.end() ? nullptr : &found->second;
}

Window dlgOpenModeless(DialogId id, DlgOpening opening) {
    return dlgOpenModeless(id, handlerFromTable(id), std::move(opening));
}

Window dlgOpenModeless(DialogId id, std::shared_ptr<DlgHandler> handler, DlgOpening opening) {
    if (handler) DlgInstance::introduce(*handler, id, opening);
    const Window dialog = handler ? createFor(handler) : Window();
    if (!dialog) {
        reportFailure(DialogFailedMessage::CannotDisplay);
        return {};
    }
    enlist(*handler);
    // It is activated only once it is filled, so that the focus finds its control and selects its text.
    const Window above = opening.behind ? opening.behind : wndToolbar();
    if (above && parentWindow(dialog)) wndPlaceAfter(dialog, above);
    if (disablesWindowsBelow(dialog)) disableWindowsBelow(dialog);
    dlgBroadcastEvent({.code = DlgEventCode::DialogOpenedOrClosed, .value = 1});

    if (!dlgInitInstance(*handler, opening.position)) {
        dlgDestroyModeless(dialog);
        reportFailure(DialogFailedMessage::NoMemoryOrZorb);
        return {};
    }
    showWindow(dialog);
    if (parentWindow(dialog) && !opening.behind) {
        wndBringToFront(dialog);
        wndActivateChild(dialog);
    }
    if (isWindow(dialog)) handler->onShown();
    return isWindow(dialog) ? dialog : Window();
}

int dlgRunModal(DialogId id, DlgOpening opening) {
    if (const auto handler = handlerFromTable(id)) return dlgRunModal(id, *handler, std::move(opening));
    reportFailure(DialogFailedMessage::CannotDisplay);
    return kDialogFailed;
}

int dlgRunModal(DialogId id, DlgHandler& handler, DlgOpening opening) {
    DlgInstance::introduce(handler, id, opening);
    const ChainedProc framework = procedureFor({&handler, [](DlgHandler*) {}});
    const auto proc = [&](const Message& message, const WindowProc& next) {
        if (message.id == Msg::InitDialog) {
            enlist(handler);
            if (!dlgInitInstance(handler, opening.position)) endDialog(message.window, kDialogFailed);
        }
        return framework(message, next);
    };
    const int result = runFor(handler, proc);
    if (result == kDialogFailed) reportFailure(DialogFailedMessage::CannotDisplay);
    return result;
}

int dlgRunModalProc(int layout, Window owner, ChainedProc proc, uint32_t id) {
    return runDialog(layout, owner ? owner : wndMainWindow(), registeringProc(layout, id, std::move(proc)))
        .value_or(kDialogFailed);
}

Window dlgCreateModelessProc(int layout, Window owner, ChainedProc proc, uint32_t id) {
    return createDialog(layout, owner ? owner : wndMainWindow(),
                        registeringProc(layout, id, std::move(proc)));
}

void dlgEnd(Window dialog, int item, int result, DlgEnding ending) {
    const auto handler = dlgHandlerOf(dialog);
    if (!handler || !dlgEndEvents(*handler, item, ending)) return;
    isModalDialog(dialog) ? endDialog(dialog, result) : dlgDestroyModeless(dialog);
}

bool dlgCloseByType(DialogId id) {
    const Window dialog = wndFindByType(windowTypeOf(id));
    dlgCloseModeless(dialog, kCancelItem);
    return bool(dialog);
}

bool dlgIsCancelling(Window dialog) {
    const auto* instance = windowData<DlgInstance>(dialog);
    return instance && instance->stage == Stage::Ending && instance->cancelling;
}

bool dlgIsFrameworkWindow(Window window) { return std::ranges::count(state.open, window) != 0; }

Window dlgActiveDialog() { return dlgIsFrameworkWindow(state.active) ? state.active : Window(); }

void dlgNoteActivation(Window dialog, bool active) {
    if (active) {
        state.active = dialog;
    } else if (state.active == dialog) {
        state.active = {};
    }
}

std::vector<Window> dlgOpenDialogs() { return state.open; }

bool dlgModalWindowOpen() {
    return stdfilIsOpen() || std::ranges::any_of(topLevelWindows(), isModalDialog) ||
           !std::ranges::all_of(dlgOpenDialogs(), isTolerant);
}

Window dlgFindOpen(std::span<const DialogId> except) {
    std::vector<Window> dialogs = state.open;
    std::ranges::copy_if(topLevelWindows(), std::back_inserter(dialogs), isModalDialog);
    const auto found = std::ranges::find_if(dialogs, [except](Window dialog) {
        return std::ranges::count(except, DialogId(wndTypeOf(dialog))) == 0;
    });
    return found == dialogs.end() ? Window() : *found;
}

}  // namespace loom
