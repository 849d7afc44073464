/*
 * Builds a map window's shortcut menu from a resource, adapts it to the main menu bar and posts
 * the choice to the window. The items carry shortcut numbers instead of commands, and `kShortcuts`
 * links the two: `followMainMenu` uses it to copy the disabled state from the bar, and
 * `popmenuCommandId` to turn a chosen number back into a command. Each request loads a fresh menu,
 * so items can be deleted from it freely.
 */
#include "toolkit/menus/map_popups.h"

#include "platform/base/scope.h"
#include "platform/windows/placement.h"
#include "storage/document/course.h"
#include "storage/icons/file_selectors.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_tree.h"
#include "toolkit/menus/menu_objects.h"

namespace loom {
namespace {

struct Shortcut {
    int number;
    Command command;
    /// What becomes of it while its command is disabled.
    enum { Stays, Greyed, Removed } whenDisabled = Stays;
};

constexpr int kPasteShortcut = 5022;

constexpr Shortcut kShortcuts[] = {
    {5002, Command::Cut, Shortcut::Greyed},
    {5003, Command::Copy, Shortcut::Greyed},
    {5004, Command::Clear, Shortcut::Greyed},
    {5005, Command::IconProperties, Shortcut::Removed},
    {5006, Command::IconDecisionPath, Shortcut::Removed},
    {5007, Command::IconResponse, Shortcut::Removed},
    {5008, Command::IconCalculation, Shortcut::Removed},
    {5009, Command::IconTransition, Shortcut::Removed},
    {5010, Command::IconKeywords, Shortcut::Removed},
    {5011, Command::IconDescription, Shortcut::Removed},
    {5012, Command::IconConnections, Shortcut::Removed},
    {5013, Command::IconLibraryLinks, Shortcut::Removed},
    {5014, Command::SelectAll},
    {5016, Command::OpenParentMaps},
    {5017, Command::CloseParentMaps},
    {5018, Command::CascadeMap},
    {5019, Command::CascadeAllMaps},
    {5020, Command::CloseAllMaps},
    {5021, Command::CloseWindow},
    {kPasteShortcut, Command::Paste, Shortcut::Greyed},
};

bool hasPreview(IconType type) {
    using enum IconType;
    return type == Display || type == Motion || type == Erase || type == Interaction || type == Movie ||
           type == Sound;
}

void followMainMenu(Menu menu) {
    // The bar is brought up to date first, because `menuItemEnabled` reports what the last update
    // left there.
    menuUpdateAll();
    for (const Shortcut& shortcut : kShortcuts) {
        // A command that is not in the bar at all counts as disabled too.
        if (menuItemEnabled(shortcut.command)) continue;
        if (shortcut.whenDisabled == Shortcut::Greyed) menuSetEnabled(menu, Command(shortcut.number), false);
        // The menu functions look items up by id, hence the cast of a shortcut number to a
        // command. An item that this menu lacks is passed over, so one table serves both menus.
        if (shortcut.whenDisabled == Shortcut::Removed) menuDeleteItem(menu, Command(shortcut.number));
    }
}

}  // namespace

void popmenuTrack(const MapPopupRequest& request) {
    const Menu menu = menuLoad(request.icon ? "map_icon" : "map");
    const ScopeExit release([menu] { destroyMenu(menu); });
    followMainMenu(menu);
    menuSetChecked(menu, Command(kScrollbarsShortcut),
                   iconGetInfo(topIcon(kCourseFile), sel::kMapScrollBars));
    menuSetEnabled(menu, Command(kPreviewShortcut), hasPreview(iconType(request.icon)));
    // This can only disable Paste further; it does not bring back an item that the bar has
    // disabled.
    if (!request.showsPasteHand) menuSetEnabled(menu, Command(kPasteShortcut), false);

    const Point onScreen = clientToScreen(request.window, request.point);
    if (const std::optional<int> chosen = trackPopupMenu(menu, onScreen, request.window)) {
        // Posted, not sent, so the window handles the choice after this function has returned and
        // the menu is gone.
        postMessage(Message::command(request.window, *chosen));
    }
}

Command popmenuCommandId(int shortcut) {
    // The preview and scroll bar shortcuts are not in the table, so they give `None`.
    const auto found = std::ranges::find(kShortcuts, shortcut, &Shortcut::number);
    return found == std::end(kShortcuts) ? Command::None : found->command;
}

}  // namespace loom
