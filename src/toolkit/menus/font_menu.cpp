/*
 * Fills the font menu in one of two forms: every installed font, or the recently used ones
 * followed by "Other". The Other item tells the two forms apart, and its position is the number of
 * recent fonts, so it has to stay last. Recent names come from the settings, are reordered in the
 * menu itself as fonts are used, and go back with `menuSaveFontList`.
 */
#include "toolkit/menus/font_menu.h"

#include "core/settings/settings.h"
#include "core/text/string_table.h"
#include "core/text/strings.h"
#include "platform/base/enums.h"
#include "toolkit/menus/menu_objects.h"

namespace loom {
namespace {

constexpr std::string_view kSection = "Preferences";
constexpr int kOtherText = 6877;
constexpr int kSpareRows = 4;

struct FontMenuState {
    Menu list;
    int recentLimit = 0;
} state;

std::string keyOf(int index) { return "MenuFont" + std::to_string(index + 1); }

/// How many recent fonts are listed; nothing while the menu lists all fonts.
std::optional<int> recentCount() { return menuFindItem(state.list, Command::OtherFont); }

void menuBuildFontMenu(std::span<const std::string> installed) {
    menuDeleteAll(state.list);
    for (int index = 0; index < state.recentLimit; ++index) {
        const std::string name = readSetting(kSection, keyOf(index));
        // An empty value ends the stored list; `menuSaveFontList` writes one after the last name.
        if (name.empty()) break;
        // A font that is not installed now is passed over, and its command stays free for
        // `unusedFontCommand`.
        if (std::ranges::any_of(installed,
                                [&](const std::string& face) { return strEqualNoCase(face, name); })) {
            menuAppendItem(state.list, kFontCommands.at(index), name);
        }
    }
    menuAppendItem(state.list, Command::OtherFont, strLoadText(kOtherText));
}

Command unusedFontCommand() {
    int index = 0;
    while (menuHasItem(state.list, kFontCommands.at(index))) ++index;
    return kFontCommands.at(index);
}

}  // namespace

void menuFontsChanged(Menu list, std::span<const std::string> installed, int rows) {
    state.list = list;
    if (std::ssize(installed) < rows && std::ssize(installed) <= kFontCommands.size()) {
        // Saved first, since clearing the list would lose the recent names.
        menuSaveFontList();
        menuDeleteAll(list);
        int index = 0;
        for (const std::string& face : installed) menuAppendItem(list, kFontCommands.at(index++), face);
    } else if (!recentCount()) {
        // With 20 rows the limit is 16, or the number of font commands if that is lower; with 5
        // rows or fewer it is 1.
        state.recentLimit = std::clamp(rows - kSpareRows, 1, kFontCommands.size());
        menuBuildFontMenu(installed);
    }
}

void menuSaveFontList() {
    const std::optional<int> count = recentCount();
    if (!count) return;
    // One step past the last name: three fonts fill MenuFont1 to MenuFont3 and blank MenuFont4.
    for (int index = 0; index <= *count; ++index) {
        const std::string name = index < *count ? menuEntries(state.list)[index].text : "";
        if (name != readSetting(kSection, keyOf(index))) writeSetting(kSection, keyOf(index), name);
    }
}

void menuFontToTop(std::string_view name) {
    const std::optional<int> count = recentCount();
    if (!count || name.empty()) return;
    const std::span<const MenuEntry> recent = menuEntries(state.list).first(*count);
    const auto found = std::ranges::find_if(
        recent, [name](const MenuEntry& entry) { return strEqualNoCase(entry.text, name); });

    MenuEntry entry{.text = std::string(name)};
    if (found != recent.end()) {
        // Copied before the removal, as `recent` looks into the list's own entries. The copy keeps
        // the font's command.
        entry = *found;
        removeMenuEntry(state.list, int(found - recent.begin()));
    } else {
        // Dropping the last font of a full list also frees a command for the new one.
        if (*count >= state.recentLimit) removeMenuEntry(state.list, *count - 1);
        entry.id = raw(unusedFontCommand());
    }
    insertMenuEntry(state.list, 0, std::move(entry));
}

std::string menuFontName(Command command) {
    const std::optional<int> position = menuFindItem(state.list, command);
    std::string name = position ? menuEntries(state.list)[*position].text : "";
    menuFontToTop(name);
    return name;
}

}  // namespace loom
