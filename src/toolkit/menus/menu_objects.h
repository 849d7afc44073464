// The main menu bar as the program sees it: items found by their command, submenus by a path of numbers, and
// an update callback for each list. The entries themselves live in platform/controls/menu.h, which is also
// all that a menu bar of another window needs.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/controls/menu.h"
#include "toolkit/commands/command_ids.h"

namespace loom {

/// The menus of the bar. A submenu's number is its position in its parent, from 1, as the resource has it.
enum class MainMenu { File = 1, Edit, View, Insert, Modify, Text, Control, Zorbs, Commands, Window, Help };

/// Builds the menu that resources/menus/NAME.txt describes; the caller destroys it.
Menu menuLoad(std::string_view name);

// ---- One list. These look only at its own entries, and pass over what is missing.

/// The position of an item, from 0.
std::optional<int> menuFindItem(Menu list, Command command);
inline bool menuHasItem(Menu list, Command command) { return menuFindItem(list, command).has_value(); }
void menuSetEnabled(Menu list, Command command, bool enabled);
void menuSetChecked(Menu list, Command command, bool checked);
/// A text has at most 255 characters.
void menuSetText(Menu list, Command command, std::string_view text);
void menuAppendItem(Menu list, Command command, std::string_view text, bool enabled = true,
                    const Bitmap& checkMark = {});
void menuAppendSeparator(Menu list);
/// A name that the author or the disk gave, such as a title or a file's, as the text of an item: each "&"
/// shows as itself rather than marking a mnemonic, and a name that would make a separator shows too.
std::string menuNameText(std::string_view name);
/// A caption that a module gave, such as a plug-in tool's name, as the text of an item: an "&" marks the
/// item's key as in any caption, but a caption that would make a separator shows as itself.
std::string menuCaptionText(std::string_view caption);
/// Adds an empty submenu under a number from `menuIdNew`. None when there is no number left.
Menu menuAppendPopup(Menu list, std::string_view title);
void menuDeleteItem(Menu list, Command command);
/// Deletes the entries from that position on, with their submenus.
void menuDeleteAll(Menu list, int from = 0);
bool menuAnyEnabled(Menu list);
Menu menuChildPopup(Menu list, int number);

/// A number from 1 to 235 that no generated submenu has; 0 when all are taken.
int menuIdNew();
void menuIdRelease(int id);

// ---- The main menu bar. Before `menuInit` there is nothing to find.

/// Takes over `bar`. `computeState` runs at the start of every update. While `inputHeldElsewhere` answers
/// true (another program holds this one's input), every menu of the bar is shown disabled.
void menuInit(Menu bar, std::function<void()> computeState, std::function<bool()> inputHeldElsewhere = {});
void menuTerm();
Menu menuBarObject();
Menu menuBarPopup(MainMenu menu);
inline Menu menuSubPopup(MainMenu menu, int number) { return menuChildPopup(menuBarPopup(menu), number); }

/// The state that the last update gave a command's item, wherever in the bar it is.
bool menuItemEnabled(Command command);
bool menuItemChecked(Command command);

/// Brings a list up to date, after its submenus. Its title is enabled when it answers true.
using MenuUpdateFn = std::function<bool(Menu list)>;
void popupSetCallback(Menu list, MenuUpdateFn update);
/// Runs all the callbacks. A call from within one does nothing.
void menuUpdateAll();

}  // namespace loom
