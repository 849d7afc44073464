#pragma once

// Menu bars and pop-up menus. A menu is a list of entries, addressed by position from 0; changing one is
// cheap, since widgets are only made when a menu opens.
//
// The window that owns an opening menu is sent `Msg::InitMenu` (once for the bar or pop-up) and then
// `Msg::InitMenuPopup` for each list just before it shows; see `menuOfMessage`. A choice from a menu bar is
// posted to it as a `Msg::Command` without a control.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/base/handle.h"
#include "platform/drawing/bitmap.h"
#include "platform/windows/message.h"

namespace loom {

using Menu = Handle<struct MenuTag>;

struct MenuEntry {
    int id = 0;
    /// '&' marks the mnemonic, and a tab starts the name of the shortcut. Empty or "-" without a picture
    /// makes a separator.
    std::string text;
    Menu submenu;
    bool enabled = true;
    bool checked = false;
    /// Shown in place of the check mark, or of a title in a bar.
    Bitmap picture;

    bool isSeparator() const { return (text.empty() || text == "-") && !picture && !submenu; }
};

Menu createMenu(std::vector<MenuEntry> entries = {});
/// Destroys its submenus too, and takes it off a window.
void destroyMenu(Menu menu);

/// Empty for a menu that has gone. Valid until the menu is changed.
std::span<const MenuEntry> menuEntries(Menu menu);

void appendMenuEntry(Menu menu, MenuEntry entry);
/// At the end when there is no such position.
void insertMenuEntry(Menu menu, int position, MenuEntry entry);
/// These two leave the old entry's submenu alive.
void setMenuEntry(Menu menu, int position, MenuEntry entry);
void removeMenuEntry(Menu menu, int position);
void enableMenuEntry(Menu menu, int position, bool enable);
void checkMenuEntry(Menu menu, int position, bool check);

struct MenuPlace {
    Menu menu;
    int position = 0;
};

/// The first command entry with this id in a menu or its submenus.
std::optional<MenuPlace> findMenuCommand(Menu menu, int id);

/// Gives a window a menu bar, or with no menu takes it away. The menu stays the caller's.
void setWindowMenu(Window window, Menu bar);
Menu windowMenu(Window window);

/// The menu of a `Msg::InitMenu` or `Msg::InitMenuPopup`.
inline Menu menuOfMessage(const Message& message) { return Menu(uint32_t(message.first)); }

/// Shows a pop-up menu and returns the id that was chosen; sends no command. `shouldClose` is asked while it
/// is open, with the pointer's place on the screen. `takesPress` is asked of a press outside the open menu,
/// with its place on the screen: true closes the menu, and the press goes nowhere else.
std::optional<int> trackPopupMenu(Menu menu, Point onScreen, Window owner,
                                  const std::function<bool(Point)>& shouldClose = {},
                                  const std::function<bool(Point)>& takesPress = {});

/// A window's system menu, as its caption offers it: each entry's id is its `SystemCommand`, enabled as the
/// window's style and state allow.
std::vector<MenuEntry> systemMenuEntries(Window window);
/// Ids from a system menu have the top bit of 16 set, which no command of a menu has.
constexpr bool isSystemCommandId(int id) { return (id & 0x8000) != 0; }

// For tests. Captions are compared in any letter case, without mnemonics, shortcuts and a final "...".

/// Follows captions such as {"File", "Save"} from `menu`, sending `owner` the messages that opening those
/// menus would. The entry is disabled also when a title on the way is.
std::optional<MenuEntry> findMenuEntryByCaptions(Menu menu, Window owner,
                                                 std::span<const std::string> captions);

/// While one is set, `trackPopupMenu` shows nothing and answers what it answers.
using PopupMenuResponder = std::function<std::optional<int>(Menu menu, Window owner)>;
void setPopupMenuResponder(PopupMenuResponder responder);

}  // namespace loom
