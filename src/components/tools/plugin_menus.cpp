#include "components/tools/plugin_menus.h"

#include "components/tools/command_bank.h"
#include "components/tools/plugin_tools.h"
#include "toolkit/menus/menu_objects.h"

namespace loom {
namespace {

struct PluginMenus {
    bool commandsHaveEntries = false;
} menus;

constexpr std::string_view kPlaceholderText = "&Placeholder";

bool updateToolSubmenu(Menu list) {
    for (const PluginTool& tool : zorbTools())
        if (tool.commandId != 0 && menuHasItem(list, Command(tool.commandId)))
            menuSetEnabled(list, Command(tool.commandId), zorbToolEnabled(tool.commandId));
    return menuAnyEnabled(list);
}

Menu categoryPopup(Menu zorbs, int from, std::string_view category) {
    const std::span<const MenuEntry> entries = menuEntries(zorbs);
    for (size_t index = size_t(from); index < entries.size(); ++index)
        if (entries[index].submenu && entries[index].text == category) return entries[index].submenu;
    const Menu popup = menuAppendPopup(zorbs, category);
    if (popup) popupSetCallback(popup, updateToolSubmenu);
    return popup;
}

int addBankEntries(Menu list, const CommandBankEntry& folder) {
    int added = 0;
    for (const CommandBankEntry& entry : folder.children) {
        if (entry.folder) {
            const Menu popup = menuAppendPopup(list, entry.name);
            if (!popup) continue;
            ++added;
            added += addBankEntries(popup, entry);
        } else {
            menuAppendItem(list, Command(entry.commandId), entry.name);
            ++added;
        }
    }
    return added;
}

}  // namespace

void menuBuildZorbMenus() {
    const Menu zorbs = menuBarPopup(MainMenu::Zorbs);
    const std::optional<int> report = menuFindItem(zorbs, Command::IconSizeReport);
    if (!report) return;
    menuDeleteAll(zorbs, *report + 1);
    const std::span<const PluginTool> tools = zorbTools();
    if (tools.empty()) return;
    menuAppendSeparator(zorbs);
    const int first = *report + 2;
    int next = kPlugInToolCommands.first;
    for (size_t index = 0; index < tools.size() && next <= kPlugInToolCommands.last; ++index) {
        const Menu popup = categoryPopup(zorbs, first, tools[index].category);
        if (!popup) break;
        menuAppendItem(popup, Command(next), tools[index].name);
        zorbToolSetMenuItem(index, next++);
    }
}

int menuRebuildCommands() {
    const Menu commands = menuBarPopup(MainMenu::Commands);
    menuDeleteAll(commands);
    const int added = cmdBankScan() == Error::None ? addBankEntries(commands, cmdBankRoot()) : 0;
    menus.commandsHaveEntries = added > 0;
    if (added == 0) menuAppendItem(commands, Command::CommandsPlaceholder, kPlaceholderText, false);
    return added;
}

bool menuCommandsHaveEntries() { return menus.commandsHaveEntries; }

}  // namespace loom
