/*
 * Keeps menus as plain records in a table of handles, without widgets. The functions that change
 * entries end in refreshMenuBar(), which updates the titles when the menu is a window's bar; other
 * lists read their entries when they open. Searches by id or caption descend through the submenus.
 * The search by caption also sends the owner the opening messages on the way, so that its handlers
 * can update the entries first.
 */
#include "platform/controls/menu.h"

#include "platform/controls/control.h"
#include "platform/qt/menu_widgets.h"
#include "platform/text/code_page.h"
#include "platform/windows/window.h"

namespace loom {
namespace {

constexpr std::string_view kEllipsis = "...";

struct MenuRecord {
    std::vector<MenuEntry> entries;
    // The window that has this menu as its bar; empty for pop-ups and submenus.
    Window barWindow;
};

HandleTable<Menu, MenuRecord>& menus() {
    // Made at the first call, so it does not depend on the order in which static objects are
    // initialised.
    static HandleTable<Menu, MenuRecord> table;
    return table;
}

/// Runs `change` on the entries and the place of one of them, if it exists.
template <typename Change>
void changeEntry(Menu menu, int position, Change change) {
    MenuRecord* record = menus().find(menu);
    if (!record || position < 0 || position >= std::ssize(record->entries)) return;
    change(record->entries, record->entries.begin() + position);
    refreshMenuBar(menu);
}

std::string comparableCaption(std::string_view caption) {
    // The shortcut goes first, since it would hide the dots at the end: "&Open...\tCtrl+O" becomes
    // "open".
    std::string plain = textToLower(plainCaption(caption));
    if (plain.ends_with(kEllipsis)) plain.resize(plain.size() - kEllipsis.size());
    return plain;
}

// Returns a copy, because the span of menuEntries() ends with the next change, which a message
// handler may make.
std::optional<MenuEntry> entryByCaption(Menu menu, std::string_view caption) {
    for (const MenuEntry& entry : menuEntries(menu)) {
        if (comparableCaption(entry.text) == comparableCaption(caption)) return entry;
    }
    return std::nullopt;
}

}  // namespace

Menu createMenu(std::vector<MenuEntry> entries) { return menus().emplace(MenuRecord{std::move(entries)}); }

void destroyMenu(Menu menu) {
    // Needs the record, which holds the window, so it must come before the erasing.
    detachMenuBar(menu);
    MenuRecord* record = menus().find(menu);
    if (!record) return;
    // The entries are moved out and the record is erased before the submenus are destroyed. The
    // recursion changes the same table, so no pointer into it may be used by then, and a menu met
    // a second time has no record and ends it.
    const std::vector<MenuEntry> entries = std::move(record->entries);
    menus().erase(menu);
    for (const MenuEntry& entry : entries) destroyMenu(entry.submenu);
}

std::span<const MenuEntry> menuEntries(Menu menu) {
    const MenuRecord* record = menus().find(menu);
    return record ? record->entries : std::span<const MenuEntry>();
}

// No entry has position -1, so the new one goes to the end.
void appendMenuEntry(Menu menu, MenuEntry entry) { insertMenuEntry(menu, -1, std::move(entry)); }

void insertMenuEntry(Menu menu, int position, MenuEntry entry) {
    MenuRecord* record = menus().find(menu);
    if (!record) return;
    std::vector<MenuEntry>& entries = record->entries;
    const bool exists = position >= 0 && position < std::ssize(entries);
    entries.insert(exists ? entries.begin() + position : entries.end(), std::move(entry));
    refreshMenuBar(menu);
}

void setMenuEntry(Menu menu, int position, MenuEntry entry) {
    changeEntry(menu, position, [&](auto&, auto place) { *place = std::move(entry); });
}

void removeMenuEntry(Menu menu, int position) {
    changeEntry(menu, position, [](auto& entries, auto place) { entries.erase(place); });
}

void enableMenuEntry(Menu menu, int position, bool enable) {
    changeEntry(menu, position, [enable](auto&, auto place) { place->enabled = enable; });
}

void checkMenuEntry(Menu menu, int position, bool check) {
    changeEntry(menu, position, [check](auto&, auto place) { place->checked = check; });
}

std::vector<MenuEntry> systemMenuEntries(Window window) {
    const WindowStyles style = windowStyle(window);
    std::vector<MenuEntry> entries;
    const auto add = [&](SystemCommand command, std::string text) {
        entries.push_back({.id = raw(command),
                           .text = std::move(text),
                           .enabled = isSystemCommandEnabled(window, command)});
    };
    // Either box is enough, as a window that can be minimized or maximized can also be restored.
    if (style.hasAny(WindowStyle::MinimizeBox | WindowStyle::MaximizeBox))
        add(SystemCommand::Restore, "&Restore");
    add(SystemCommand::Move, "&Move");
    if (style.has(WindowStyle::SizingFrame)) add(SystemCommand::Size, "&Size");
    if (style.has(WindowStyle::MinimizeBox)) add(SystemCommand::Minimize, "Mi&nimize");
    if (style.has(WindowStyle::MaximizeBox)) add(SystemCommand::Maximize, "Ma&ximize");
    entries.push_back({.text = "-", .enabled = false});
    add(SystemCommand::Close, style.has(WindowStyle::Child) ? "&Close\tCtrl+F4" : "&Close");
    return entries;
}

// Searches depth first. The id of an entry with a submenu is ignored, and separators are counted
// but do not match: in New, separator, Save, the command Save has position 2.
std::optional<MenuPlace> findMenuCommand(Menu menu, int id) {
    int position = 0;
    for (const MenuEntry& entry : menuEntries(menu)) {
        if (entry.submenu) {
            if (const auto place = findMenuCommand(entry.submenu, id)) return place;
        } else if (entry.id == id && !entry.isSeparator()) {
            return MenuPlace{menu, position};
        }
        ++position;
    }
    return std::nullopt;
}

std::optional<MenuEntry> findMenuEntryByCaptions(Menu menu, Window owner,
                                                 std::span<const std::string> captions) {
    announceMenu(owner, Msg::InitMenu, menu);
    // The titles of a bar are already in view, so just a pop-up's own first list is announced as
    // opening.
    if (!menuBarWindow(menu)) announceMenu(owner, Msg::InitMenuPopup, menu);
    std::optional<MenuEntry> entry;
    bool enabled = true;
    for (const std::string& caption : captions) {
        entry = entryByCaption(menu, caption);
        // Opening a list may enable its own title.
        if (entry && entry->submenu) {
            announceMenu(owner, Msg::InitMenuPopup, entry->submenu);
            // The handler may have changed the entry, and the copy from before is out of date.
            entry = entryByCaption(menu, caption);
        }
        if (!entry) return std::nullopt;
        // Carries a disabled title down the path: with File disabled, Save comes back disabled
        // too. This changes the copy, not the menu.
        enabled = entry->enabled = enabled && entry->enabled;
        // Empty after a plain command, so a further caption finds nothing and the search fails.
        menu = entry->submenu;
    }
    return entry;
}

void setMenuBarWindow(Menu menu, Window window) {
    if (MenuRecord* record = menus().find(menu)) record->barWindow = window;
}

Window menuBarWindow(Menu menu) {
    const MenuRecord* record = menus().find(menu);
    return record ? record->barWindow : Window();
}

void announceMenu(Window owner, Msg id, Menu menu) { sendMessage({owner, id, menu.bits()}); }

}  // namespace loom
