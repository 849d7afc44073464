/*
 * Puts a copy of the main window's system menu at the left end of its menu bar and takes it out
 * again. `item.popup` is both the handle of that menu and the sign that it is in place, so
 * `showInBar` sets and clears it together with the bar entry. `sysMenuUpdate` refreshes the
 * entries when the menu is about to open.
 */
#include "toolkit/menus/system_menu_item.h"

#include "platform/drawing/art.h"
#include "platform/windows/window.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/windows/full_screen.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

constexpr std::string_view kItemArt = "app/courseloom";
constexpr Size kItemSize{16, 16};

struct SystemMenuItem {
    Menu popup;  ///< while the item is in the bar, which then shows it
} item;

std::optional<int> itemPosition(Menu bar) {
    int position = 0;
    for (const MenuEntry& entry : menuEntries(bar)) {
        // Without the first test an empty `item.popup` would match the first entry that has no
        // submenu.
        if (item.popup && entry.submenu == item.popup) return position;
        ++position;
    }
    return std::nullopt;
}

void showInBar(bool show) {
    const Menu bar = windowMenu(wndMainWindow());
    if (show == bool(item.popup) || (show && !bar)) return;
    if (show) {
        item.popup = createMenu(systemMenuEntries(wndMainWindow()));
        insertMenuEntry(bar, 0, {.submenu = item.popup, .picture = artBitmap(kItemArt, {.size = kItemSize})});
        return;
    }
    // The entry leaves the bar before its menu is destroyed. If the bar no longer holds it, only
    // the menu goes.
    if (const std::optional<int> position = itemPosition(bar)) removeMenuEntry(bar, *position);
    destroyMenu(std::exchange(item.popup, {}));
}

}  // namespace

void sysMenuFollowPlacement() { showInBar(wndMainWindow() && wndptMenuBarNeedsSystemMenu()); }

bool sysMenuInBar() { return bool(item.popup); }

bool sysMenuUpdate(Menu popup) {
    if (!popup || popup != item.popup) return false;
    int position = 0;
    for (MenuEntry entry : systemMenuEntries(wndMainWindow())) {
        // Closing closes the course, which waits until the modal dialog is done.
        if (entry.id == raw(SystemCommand::Close) && dlgModalWindowOpen()) entry.enabled = false;
        // Entries are overwritten in place, as the popup was filled from the same function in the
        // same order.
        setMenuEntry(popup, position++, std::move(entry));
    }
    return true;
}

void sysMenuTerm() { showInBar(false); }

}  // namespace loom
