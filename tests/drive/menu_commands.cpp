// Choosing from menus by their captions.

#include <sstream>

#include "drive/target.h"
#include "drive/topics.h"
#include "platform/controls/menu.h"
#include "platform/text/code_page.h"
#include "platform/windows/window.h"
#include "toolkit/windows/registry.h"

namespace loom::drive {
namespace {

// Finds menu items by captions joined with slashes and then chooses them, reports their state or
// lists what they open. These commands share findChoice, which throws a Failure when no menu bar
// has the path. A pop-up menu has no bar to search, so its choice is set beforehand through a
// responder that answers when the menu opens.
struct MenuChoice {
    Window owner;
    MenuEntry entry;
};

// The path is converted before it is split: "File/Save" gives "File" and "Save", and an empty path
// gives no captions. A slash always separates, so a caption that contains one cannot be named.
std::vector<std::string> captionsOf(const std::string& path) {
    std::istringstream in(fromUtf8(path));
    std::vector<std::string> captions;
    for (std::string caption; std::getline(in, caption, '/');) captions.push_back(caption);
    return captions;
}

/// In the main window's menu bar, or else in that of the target window.
MenuChoice findChoice(const std::string& path) {
    // The order matters when both windows have the path: the main window's item wins.
    for (Window owner : {wndMainWindow(), targetWindow()}) {
        if (auto entry = findMenuEntryByCaptions(windowMenu(owner), owner, captionsOf(path)))
            return {owner, *entry};
    }
    throw Failure{"missing", "there is no menu item " + path};
}

void choose(Call& call) {
    const MenuChoice choice = findChoice(call.argument);
    if (choice.entry.submenu) throw Failure{"usage", call.argument + " is a menu, not an item"};
    // An enabled entry is still refused while its top-level window is disabled, as it is behind a
    // modal dialog.
    if (!choice.entry.enabled || !isWindowEnabled(topLevelWindow(choice.owner))) {
        throw Failure{"disabled", call.argument + " is disabled"};
    }
    // The command goes through the message queue, so this step ends before the item's handler
    // runs.
    postMessage(Message::command(choice.owner, choice.entry.id));
}

void tellState(Call& call) {
    const MenuEntry entry = findChoice(call.argument).entry;
    // A checked item that is disabled gives "disabled checked". Submenus are accepted here, unlike
    // in choose.
    call.value = std::string(entry.enabled ? "enabled" : "disabled") + (entry.checked ? " checked" : "");
}

/// One line of a listing: the caption, after "~ " while disabled and "* " while checked, and with " >" after
/// it for a submenu.
std::string entryLine(const MenuEntry& entry) {
    if (entry.isSeparator()) return "-";
    return std::string(entry.enabled ? "" : "~ ") + (entry.checked ? "* " : "") + toUtf8(entry.text) +
           (entry.submenu ? " >" : "");
}

void listItems(Call& call) {
    const MenuEntry entry = findChoice(call.argument).entry;
    if (!entry.submenu) throw Failure{"usage", call.argument + " is an item, not a menu"};
    for (const MenuEntry& item : menuEntries(entry.submenu)) call.list(entryLine(item));
}

void answerNextPopup(Call& call) {
    // The path is copied into the responder because the call is over by the time a later command
    // opens the menu.
    setPopupMenuResponder([path = call.argument](Menu menu, Window owner) -> std::optional<int> {
        const std::optional<MenuEntry> entry = findMenuEntryByCaptions(menu, owner, captionsOf(path));
        setPopupMenuResponder({});
        if (entry && entry->enabled) return entry->id;
        failCurrentCommand({entry ? "disabled" : "missing", "the pop-up menu does not offer " + path});
        return std::nullopt;
    });
}

}  // namespace

void addMenuCommands(CommandTable& table) {
    table["menu"] = {"File/Save: chooses an item of the menu bar by its captions", choose};
    table["menustate"] = {"File/Save: VALUE is enabled or disabled, and perhaps checked", tellState};
    table["menuitems"] = {
        "File/Open: lists the entries of that menu as it opens, disabled ones after ~, checked ones after *",
        listItems};
    table["popup"] = {"ITEM: sets the choice from the next pop-up menu", answerNextPopup};
}

}  // namespace loom::drive
