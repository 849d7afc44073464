/*
 * Looks up a command's definition across the tables of all topics, and supplies rules and actions
 * that several topics share. For a command the program lacks, it searches the menu bar for the
 * item's path, so that the message names it as the author sees it.
 */
#include "shell/commands/command_table.h"

#include "platform/controls/control.h"
#include "storage/icons/icon_tree.h"
#include "toolkit/commands/commands.h"
#include "toolkit/menus/menu_objects.h"
#include "toolkit/menus/tool_windows.h"

namespace loom {
namespace {

constexpr CommandTable (*kTopics[])() = {
    fileCommands,   editCommands, viewCommands,   flowlineCommands, libraryCommands,
    editorCommands, textCommands, runCommands,    dialogCommands,   findCommands,
    windowCommands, helpCommands, pluginCommands,
};

/// Such as "File > Publish > Package"; empty when the menu has no such item.
std::string menuPathOf(Menu menu, Command command) {
    for (const MenuEntry& entry : menuEntries(menu)) {
        if (entry.submenu) {
            // An empty answer means this submenu lacks the command, and the search goes on with
            // the next entry.
            const std::string rest = menuPathOf(entry.submenu, command);
            if (!rest.empty()) return plainCaption(entry.text) + " > " + rest;
        } else if (entry.id == raw(command)) {
            const std::string caption = plainCaption(entry.text);
            // Drops trailing dots and spaces: in "Save As..." the last other character is at index
            // 6, so 7 characters are kept, "Save As".
            return caption.substr(0, caption.find_last_not_of(". ") + 1);
        }
    }
    return {};
}

}  // namespace

const CommandDef* findCommand(Command command) {
    for (const auto topic : kTopics) {
        for (const CommandDef& def : topic()) {
            // One line may cover a range of ids; the first line that contains the command wins.
            if (def.ids.contains(command)) return &def;
        }
    }
    return nullptr;
}

bool shownFileHasIcons(Now now) { return bool(iconFirstChild(now.shownRoot())); }

void notAvailable(const CommandCall& call) {
    const std::string path = menuPathOf(menuBarObject(), call.command);
    // A command that is in no menu is named by its number, such as "Command 412".
    tellNotAvailable(path.empty() ? "Command " + std::to_string(raw(call.command)) : path);
}

CommandAction toggling(WindowType type) {
    return [type] { menuToggleToolWindow(type); };
}

bool isWindowOpen(WindowType type) { return menuToolWindowOpen(type); }

}  // namespace loom
