// Closing windows and going from one to another.
#include "platform/windows/window.h"
#include "shell/commands/command_table.h"
#include "shell/menus/menu_lists.h"
#include "storage/icons/icon_types.h"
#include "storage/records/file_indexes.h"
#include "toolkit/windows/child_windows.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

void closeWindow(const CommandCall& call) {
    // The window of the course's top icon is left open. An id is compared with that icon only in a
    // map, since ids of other windows need not be icons.
    const bool isMainFlowline = call.now.inMap() && IconId(wndIdOf(call.now.active)) == topIcon(kCourseFile);
    if (!isMainFlowline) sendMessage(call.now.active, Msg::Close);
}

void closeActiveWindow(const CommandCall& call) {
    // This honours a window whose system Close command is disabled, and it closes by that command,
    // whereas closeWindow sends Close directly.
    if (isSystemCommandEnabled(call.now.active, SystemCommand::Close)) {
        sendMessage(Message::system(call.now.active, SystemCommand::Close));
    }
}

/// Raises the lowest window of one of the types, or of any type when none is given.
CommandAction raisingLowest(std::vector<WindowType> types) {
    // The types are captured by value, because the action is kept in the table long after this
    // call has returned.
    return [types](const CommandCall& call) {
        const Window lowest = wndSearchChildren([&](const WindowEntry& entry) {
            return types.empty() ? entry.type == WindowType::IconPalette
                                 : std::ranges::count(types, entry.type) == 0;
        });
        // A window that is already active is not raised again, and nothing is raised while a modal
        // window is open.
        if (lowest && lowest != call.now.active && !call.now.modal) wndBringToFront(lowest);
    };
}

// The place of the command in its range picks the window, so the third command raises the third
// listed window.
CommandAction raisingListed(CommandRange range, WindowType type) {
    return [=](const CommandCall& call) {
        // The list is made again here in the order that windowListUpdate uses. The bounds check
        // covers a command that has no window in it.
        const std::vector<Window> windows = menuListedWindows(type);
        const size_t index = range.indexOf(call.command);
        if (index < windows.size()) wndBringToFront(windows[index]);
    };
}

}  // namespace

CommandTable windowCommands() {
    using enum Command;
    // The four Next commands share one action maker and differ only in the types they pass.
    static const CommandDef table[] = {
        {CloseWindow, courseIsFree, closeWindow},
        {CloseActiveWindow, always, closeActiveWindow},
        {NextDocumentWindow, noModal, raisingLowest({WindowType::Map, WindowType::Calculation})},
        {NextCalculationWindow, noModal, raisingLowest({WindowType::Calculation})},
        {NextMapWindow, noModal, raisingLowest({WindowType::Map})},
        {NextWindow, noModal, raisingLowest({})},
        {kMapWindowCommands, courseIsFree, raisingListed(kMapWindowCommands, WindowType::Map)},
        {kCalculationWindowCommands, courseIsFree,
         raisingListed(kCalculationWindowCommands, WindowType::Calculation)},
    };
    return table;
}

}  // namespace loom
