/*
 * Fills the menu lists that depend on the current font, the open windows and the libraries, and
 * turns a chosen entry back into its value. Commands are given out by position, so the order of a
 * list ties an entry to what it stands for. Window commands find their window by making the same
 * list again, and size commands read the number from the entry's text. Each list stops at the
 * number of commands set aside for it.
 */
#include "shell/menus/menu_lists.h"

#include "core/text/strings.h"
#include "graphics/glyphs/glyphs.h"
#include "platform/windows/window.h"
#include "shell/menus/submenus.h"
#include "storage/libraries/open_files.h"
#include "text/fonts/font_choices.h"
#include "toolkit/menus/menu_objects.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

constexpr int kUsualSize = 12;
constexpr size_t kTitleSize = 100;
constexpr size_t kLongestLibraryName = 60;

/// A name as the text of an item, where "&" would mark a mnemonic and "-" make a separator.
std::string itemText(std::string_view name) {
    // Tabs become blanks, because text after a tab is taken as a shortcut. The blank added to a
    // text of one character turns "-" into "- ", which is no separator, and keeps an empty title
    // from giving an empty entry.
    const std::string text = menuNameText(strReplaceChar(strCopyN(name, kTitleSize), '\t', ' '));
    return text.size() <= 1 ? text + ' ' : text;
}

/// None for a library that the course does not use.
Bitmap linkPicture(LibraryIndex library) {
    if (fileKey(library) == FileIndex::None) return glyphBitmap(Glyph::BrokenLink);
    // A library that is in use but not linked gets an empty picture.
    return fileRecordHasFlag(library, LibraryFlag::Linked) ? glyphBitmap(Glyph::LinkedMark) : Bitmap();
}

}  // namespace

void fontMenuUpdate(Menu list, std::string_view currentFont) {
    int position = 0;
    for (const MenuEntry& entry : menuEntries(list))
        checkMenuEntry(list, position++, strEqualNoCase(entry.text, currentFont));
}

// Everything above OtherSize is removed and built again. The loop ends when that entry is first,
// and also when it is missing, as an empty optional is not greater than 0.
void sizeMenuUpdate(Menu list, const TextStyleState& text) {
    while (menuFindItem(list, Command::OtherSize) > 0) removeMenuEntry(list, 0);
    const std::vector<int> sizes = fontSizesOf(text.fontName);
    // Sizes beyond the number of commands are left out. If the text has one of those, OtherSize
    // gets the mark, and with no known size nothing is marked.
    const int count = std::min(int(sizes.size()), kSizeCommands.size());
    for (int index = 0; index < count; ++index) {
        insertMenuEntry(list, index,
                        {.id = raw(kSizeCommands.at(index)),
                         .text = std::to_string(sizes[index]),
                         .checked = text.size == sizes[index]});
    }
    insertMenuEntry(list, count, {.text = "-", .enabled = false});
    menuSetChecked(list, Command::OtherSize,
                   text.size && std::ranges::count(std::span(sizes).first(count), *text.size) == 0);
}

int menuSizeValue(Command command) {
    // The value comes from the entry as last filled, so it agrees with what the menu showed. A
    // command that has no entry there gives 12.
    const std::optional<int> position = menuFindItem(submenu(kSizeMenu), command);
    return position ? std::stoi(menuEntries(submenu(kSizeMenu))[*position].text) : kUsualSize;
}

// This order must stay the same for filling the list and for choosing from it, or a command would
// raise another window than its entry names.
std::vector<Window> menuListedWindows(WindowType type) {
    std::vector<Window> windows;
    for (const WindowEntry& entry : wndChildEntries()) {
        if (entry.type == type) windows.push_back(entry.window);
    }
    return windows;
}

void windowListUpdate(Menu list, WindowType type, CommandRange commands) {
    menuDeleteAll(list);
    const std::vector<Window> windows = menuListedWindows(type);
    for (int index = 0; index < std::min(int(windows.size()), commands.size()); ++index) {
        menuAppendItem(list, commands.at(index), itemText(windowText(windows[index])));
    }
}

void libraryMenuUpdate(Menu list) {
    menuDeleteAll(list);
    for (const LibraryIndex library : fileEntries()) {
        // Library numbers start at 1 and commands at 0, so library 1 gets the first command.
        // Libraries past the last command are not listed.
        if (raw(library) > kLibraryWindowCommands.size()) continue;
        appendMenuEntry(list, {.id = raw(kLibraryWindowCommands.at(raw(library) - 1)),
                               .text = itemText(strCopyN(fileDisplayName(library), kLongestLibraryName + 1)),
                               .enabled = fileKey(library) != FileIndex::None,
                               .picture = linkPicture(library)});
    }
}

}  // namespace loom
