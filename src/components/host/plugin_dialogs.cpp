#include "components/host/plugin_dialogs.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "components/host/host_calls.h"
#include "core/text/strings.h"
#include "platform/base/scope.h"
#include "platform/controls/dialog.h"
#include "platform/system/shared_library.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

Window windowOf(KovWindow dialog) { return Window(dialog); }

int32_t getItemText(KovWindow dialog, int32_t item, char* buffer, int32_t size) {
    if (!buffer || size < 1) return 0;
    return kovShield(0, [&] {
        const std::string text = dlgGetItemText(windowOf(dialog), item);
        const size_t copied = strFitBytes(text, size_t(size) - 1);
        // A buffer that cannot take the text gets none.
        return kovCopyTextOut(std::string_view(text).substr(0, copied), buffer) ? int32_t(copied) : 0;
    });
}

void setItemText(KovWindow dialog, int32_t item, const char* text) {
    kovShield(0, [&] {
        // A text that leads nowhere readable leaves the item as it was.
        const std::optional<std::string> read = text ? readModuleText(text) : std::string();
        if (read) dlgSetItemText(windowOf(dialog), item, *read);
        return 0;
    });
}

int32_t isChecked(KovWindow dialog, int32_t item) {
    return kovShield(0, [&] { return int32_t(dlgIsButtonChecked(windowOf(dialog), item)); });
}

void setChecked(KovWindow dialog, int32_t item, int32_t checked) {
    kovShield(0, [&] { return dlgCheckButton(windowOf(dialog), item, checked != 0), 0; });
}

void enableItem(KovWindow dialog, int32_t item, int32_t enable) {
    kovShield(0, [&] { return dlgEnableItem(windowOf(dialog), item, enable != 0), 0; });
}

/// A plug-in's dialog while it runs, and the result that its procedure ended it with, pointer-wide.
struct RunningDialog {
    Window dialog;
    std::optional<intptr_t> ended;
};

/// The plug-ins' dialogs that run now, innermost last.
std::vector<RunningDialog*> running;

void end(KovWindow dialog, intptr_t result) {
    kovShield(0, [&] {
        const Window window = windowOf(dialog);
        for (RunningDialog* each : running)
            if (each->dialog == window) each->ended = result;
        return endDialog(window, int(result)), 0;
    });
}

constexpr KovDialogHost kDialogHost = {getItemText, setItemText, isChecked, setChecked, enableItem, end};

/// Only the messages whose words a C procedure can read reach it.
bool reachesPlugin(Msg id) {
    return id == Msg::InitDialog || id == Msg::Command || id == Msg::Close || id == Msg::Destroy;
}

uintptr_t commandWord(const Message& message) {
    return uintptr_t(uint16_t(message.commandId())) | uintptr_t(uint16_t(message.notification())) << 16;
}

ChainedProc pluginProc(KovDialogProc proc, intptr_t parameter, RunningDialog* here) {
    return [=](const Message& message, const WindowProc& next) -> Answer {
        if (!reachesPlugin(message.id)) return next(message);
        const KovWindow dialog = message.window.bits();
        switch (message.id) {
        case Msg::InitDialog: {
            here->dialog = message.window;
            const Answer answer = next(message);
            kovCallPlugin([&] { return proc(dialog, KOV_DLG_INIT, uintptr_t(&kDialogHost), parameter); });
            return answer;
        }
        case Msg::Command:
            if (kovCallPlugin([&] { return proc(dialog, KOV_DLG_COMMAND, commandWord(message), 0); }))
                return 0;
            return next(message);
        case Msg::Close:
            if (kovCallPlugin([&] { return proc(dialog, KOV_DLG_CLOSE, 0, 0); })) return 0;
            return next(message);
        default: kovCallPlugin([&] { return proc(dialog, KOV_DLG_DESTROY, 0, 0); }); return next(message);
        }
    };
}

}  // namespace

intptr_t kovRunPluginDialog(const void* module, const char* templateName, KovDialogProc proc,
                            intptr_t parameter) {
    if (!module || !templateName || !proc) return KOV_DLG_FAILED;
    const Result<SharedLibrary> library = SharedLibrary::containing(module);
    if (!library) return KOV_DLG_FAILED;
    const std::optional<std::string> name = readModuleText(templateName);
    if (!name) return KOV_DLG_FAILED;
    const auto* found = static_cast<const char*>(library->find(*name));
    // The layout is the module's, read without trusting that it ends within its memory.
    const std::optional<std::string> text = found ? readModuleText(found) : std::nullopt;
    if (!text) return KOV_DLG_FAILED;
    const ParsedLayout layout = parseDialogLayout(*text);
    if (!layout) return KOV_DLG_FAILED;
    RunningDialog here;
    running.push_back(&here);
    const ScopeExit done([&] { std::erase(running, &here); });
    const std::optional<int> result = runDialog(*layout, wndMainWindow(), pluginProc(proc, parameter, &here));
    if (!result) return KOV_DLG_FAILED;
    // The dialog ends with a number of the platform's width; the plug-in gets back all it gave.
    return here.ended && int(*here.ended) == *result ? *here.ended : *result;
}

}  // namespace loom
