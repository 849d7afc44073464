// Reading the menus of resources/menus/.
#include <charconv>

#include "core/text/strings.h"
#include "platform/base/resources.h"
#include "toolkit/menus/menu_objects.h"

namespace loom {
namespace {

constexpr std::string_view kShortcutMark = " | ";
constexpr size_t kIndentStep = 2;

/// A line without its indentation, as the entry at `position` (from 1) of its list.
MenuEntry entryOf(std::string_view line, int position) {
    // Three kinds of line: "-" is a separator, "5003 Copy" an item with that command, and a line
    // without a leading number the title of a submenu.
    if (line == "-") return {.text = "-", .enabled = false};
    int command = 0;
    const char* afterNumber = std::from_chars(line.data(), line.data() + line.size(), command).ptr;
    if (command == 0) return {.id = position, .text = std::string(line), .submenu = createMenu()};

    std::string text(strTrim(line.substr(afterNumber - line.data())));
    // Only the first mark is replaced: "Copy | Ctrl+C" becomes "Copy", a tab and "Ctrl+C".
    if (const size_t mark = text.find(kShortcutMark); mark != text.npos)
        text.replace(mark, kShortcutMark.size(), "\t");
    return {.id = command, .text = text};
}

}  // namespace

Menu menuLoad(std::string_view name) {
    std::vector<Menu> openLists = {createMenu()};
    for (std::string_view line :
         resourceLines(resourceText("menus/" + std::string(name) + ".txt").value_or(""))) {
        const size_t depth = line.find_first_not_of(' ') / kIndentStep;
        // Closes the lists deeper than this line. After a title without indentation two lists are
        // open: a line indented by 2 goes into the new submenu, one without indentation back to
        // the top list. A line indented too far goes into the deepest open list.
        openLists.resize(std::min(depth + 1, openLists.size()));
        const Menu list = openLists.back();
        const MenuEntry entry = entryOf(strTrim(line), int(menuEntries(list).size()) + 1);
        appendMenuEntry(list, entry);
        if (entry.submenu) openLists.push_back(entry.submenu);
    }
    return openLists.front();
}

}  // namespace loom
