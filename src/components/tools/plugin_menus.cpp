/*
 * Fills three menus from tables kept elsewhere. Insert and Zorbs are cut back to a fixed item of
 * their own and get one submenu for each category, so building them again replaces the earlier
 * entries. The identifier given to each item is written back to its table under the same index,
 * which is how a chosen command later leads to its type or tool. Commands is emptied and refilled
 * from a new scan of the bank, whose folders become nested submenus.
 */
#include "components/tools/plugin_menus.h"

#include <optional>

#include "components/assets/asset_registry.h"
#include "components/tools/command_bank.h"
#include "components/tools/plugin_tools.h"
#include "toolkit/menus/menu_objects.h"

namespace loom {
namespace {

struct PluginMenus {
    // Submenus count as entries too, so a folder with nothing in it also sets this.
    bool commandsHaveEntries = false;
    /// The Commands menu's own item for an empty bank, as its resource gives it, kept for a later empty scan.
    std::optional<MenuEntry> placeholder;
} menus;

// The placeholder as the menu first held it.
void keepPlaceholder(Menu commands) {
    // Rebuilding empties the menu, so only the first find is kept.
    if (menus.placeholder) return;
    for (const MenuEntry& entry : menuEntries(commands))
        if (entry.id == int(Command::CommandsPlaceholder)) menus.placeholder = entry;
}

// Runs for one submenu but walks all tools, skipping those that have no identifier or sit in
// another submenu. Asking whether a tool is enabled may create it and call into the plug-in.
bool updateToolSubmenu(Menu list) {
    for (const PluginTool& tool : zorbTools())
        if (tool.commandId != 0 && menuHasItem(list, Command(tool.commandId)))
            menuSetEnabled(list, Command(tool.commandId), zorbToolEnabled(tool.commandId));
    return menuAnyEnabled(list);
}

// The submenu of that title from position `from` on, made when it is not there yet.
Menu categoryPopup(Menu list, int from, std::string_view category, MenuUpdateFn update = {}) {
    const std::span<const MenuEntry> entries = menuEntries(list);
    // A submenu of the same title before `from` belongs to the menu itself and is not reused.
    for (size_t index = size_t(from); index < entries.size(); ++index)
        if (entries[index].submenu && entries[index].text == category) return entries[index].submenu;
    const Menu popup = menuAppendPopup(list, category);
    if (popup && update) popupSetCallback(popup, std::move(update));
    return popup;
}

// The result counts submenus as well as commands: a folder with two commands adds 3. When a
// submenu cannot be made, everything below that folder is left out.
int addBankEntries(Menu list, const CommandBankEntry& folder) {
    int added = 0;
    for (const CommandBankEntry& entry : folder.children) {
        if (entry.folder) {
            const Menu popup = menuAppendPopup(list, menuNameText(entry.name));
            if (!popup) continue;
            ++added;
            added += addBankEntries(popup, entry);
        } else {
            menuAppendItem(list, Command(entry.commandId), menuNameText(entry.name));
            ++added;
        }
    }
    return added;
}

// The sprite types, by category, after the Insert menu's own entries.
void buildSpriteEntries() {
    const Menu insert = menuBarPopup(MainMenu::Insert);
    const std::optional<int> last = menuFindItem(insert, Command::InsertOleObject);
    if (!last) return;
    // Done before the test for no types, so that old entries go even when nothing replaces them.
    menuDeleteAll(insert, *last + 1);
    const std::vector<AssetType>& types = zorbAssetTypes();
    if (types.empty()) return;
    menuAppendSeparator(insert);
    for (size_t index = 0;
         index < types.size() && int(index) <= kPlugInAssetCommands.last - kPlugInAssetCommands.first;
         ++index) {
        const AssetType& type = types[index];
        // With the last own item at 7, the separator is at 8 and the categories start at 9, hence
        // the 2.
        const Menu popup = categoryPopup(insert, *last + 2, type.category);
        if (!popup) break;
        const Command command = kPlugInAssetCommands.at(int(index));
        menuAppendItem(popup, command, menuCaptionText(zorbAssetMenuName(type)));
        zorbAssetRegSetMenuId(index, uint32_t(command));
    }
}

}  // namespace

void menuBuildZorbMenus() {
    buildSpriteEntries();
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
        const Menu popup = categoryPopup(zorbs, first, tools[index].category, updateToolSubmenu);
        if (!popup) break;
        menuAppendItem(popup, Command(next), menuCaptionText(tools[index].name));
        zorbToolSetMenuItem(index, next++);
    }
}

int menuRebuildCommands() {
    const Menu commands = menuBarPopup(MainMenu::Commands);
    // Must come before the menu is emptied, or the placeholder's text would be lost.
    keepPlaceholder(commands);
    // A scan numbers the commands anew, so items left from the last one could start a different
    // command.
    menuDeleteAll(commands);
    const int added = cmdBankScan() == Error::None ? addBankEntries(commands, cmdBankRoot()) : 0;
    menus.commandsHaveEntries = added > 0;
    if (added == 0 && menus.placeholder)
        menuAppendItem(commands, Command::CommandsPlaceholder, menus.placeholder->text, false);
    return added;
}

bool menuCommandsHaveEntries() { return menus.commandsHaveEntries; }

}  // namespace loom
