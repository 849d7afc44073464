/*
 * Builds the main menu bar, gathers its shortcut keys and brings its entries up to date from the
 * command tables. menuBarInit gives the toolkit a function that reads the authoring state into the
 * shared state.now, and the callbacks of the popups judge their entries by that snapshot. Most
 * popups only apply the rules of their commands, while the lists of fonts, sizes, windows and
 * libraries are refreshed first. menuBarInit must run before the other functions, and menuBarTerm
 * saves the font list and clears the state.
 */
#include "shell/menus/menu_bar.h"

#include "core/text/string_table.h"
#include "media/tools/input_block.h"
#include "platform/windows/screen.h"
#include "shell/commands/command_table.h"
#include "shell/menus/menu_lists.h"
#include "shell/menus/recent_files.h"
#include "shell/menus/submenus.h"
#include "text/fonts/font_choices.h"
#include "toolkit/menus/font_menu.h"
#include "toolkit/menus/tool_windows.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

constexpr int kPauseText = 1168;
constexpr int kPlayText = 1169;
constexpr int kMenuRowHeight = 24;
constexpr int kIconSubmenu = 1;  ///< Insert > Icon

/// They go before those of the menus.
constexpr std::pair<std::string_view, Command> kWindowKeys[] = {
    {"Ctrl+W", Command::CloseActiveWindow},
    {"Ctrl+F4", Command::CloseActiveWindow},
    {"Ctrl+Tab", Command::NextDocumentWindow},
    {"Ctrl+Alt+Tab", Command::NextCalculationWindow},
    {"Ctrl+Shift+Tab", Command::NextMapWindow},
    {"Ctrl+Alt+Shift+Tab", Command::NextWindow},
    {"Ctrl+Alt+Backspace", Command::ClearMapSelection},
};

// The menu texts name the arrow keys differently from parseKeyStroke, so the ending is replaced:
// Ctrl+UpArrow is parsed as Ctrl+Up.
constexpr std::pair<std::string_view, std::string_view> kArrowNames[] = {
    {"UpArrow", "Up"}, {"DnArrow", "Down"}, {"LtArrow", "Left"}, {"RtArrow", "Right"}};

struct MenuBarState {
    AuthoringState now;  ///< Of the update that is going on.
    std::vector<Accelerator> accelerators;
} state;

// ---- Shortcut keys

void addAccelerator(std::string keys, int command) {
    for (const auto& [shown, name] : kArrowNames) {
        if (keys.ends_with(shown)) keys.replace(keys.size() - shown.size(), shown.size(), name);
    }
    // Text after a tab that cannot be parsed as a key adds no shortcut.
    if (const std::optional<KeyStroke> stroke = parseKeyStroke(keys))
        state.accelerators.push_back({*stroke, command});
}

void addAcceleratorsOf(Menu list) {
    for (const MenuEntry& entry : menuEntries(list)) {
        // Submenus are walked to any depth, which relies on menuEntries giving nothing for an
        // entry without a submenu.
        addAcceleratorsOf(entry.submenu);
        if (const size_t tab = entry.text.find('\t'); tab != entry.text.npos)
            addAccelerator(entry.text.substr(tab + 1), entry.id);
    }
}

// ---- Updating

bool applyRules(Menu list) {
    int position = -1;
    for (const MenuEntry& entry : menuEntries(list)) {
        // The position counts separators and submenus too, so it has to go up before they are
        // skipped.
        ++position;
        if (entry.submenu || entry.isSeparator()) continue;
        const CommandDef* def = findCommand(Command(entry.id));
        // An entry whose command is in no table is disabled. A check mark is touched only when the
        // command has a rule for it, so marks set by a refill remain.
        enableMenuEntry(list, position, def && def->enabled(state.now));
        if (def && def->checked) checkMenuEntry(list, position, def->checked(state.now));
    }
    // The result says whether the list has anything to offer, and applyInsertRules uses it to
    // enable the entry that opens the list.
    return menuAnyEnabled(list);
}

void applyRulesBelow(Menu list) {
    for (const MenuEntry& entry : menuEntries(list)) {
        if (!entry.submenu) continue;
        popupSetCallback(entry.submenu, applyRules);
        applyRulesBelow(entry.submenu);
    }
}

/// The submenus of sprite types are made from the plug-ins after the bar, so Insert runs their rules itself:
/// each is offered as its items are.
bool applyInsertRules(Menu insert) {
    // The Icon submenu is left out below, because it was there when applyRulesBelow ran and has
    // its own callback.
    const Menu icons = menuChildPopup(insert, kIconSubmenu);
    int position = -1;
    for (const MenuEntry& entry : menuEntries(insert)) {
        ++position;
        if (entry.submenu && entry.submenu != icons)
            enableMenuEntry(insert, position, applyRules(entry.submenu));
    }
    // This goes last: it skips the submenu entries set above, and its result then takes them into
    // account.
    return applyRules(insert);
}

/// For a list whose entries change before the rules apply to them.
void setRefill(Menu list, void (*refill)(Menu)) {
    popupSetCallback(list, [refill](Menu updated) {
        refill(updated);
        return applyRules(updated);
    });
}

void setCallbacks() {
    // The general callback goes on every submenu first, and the calls below then replace it where
    // a list needs more. In the other order it would take the place of the special ones.
    applyRulesBelow(menuBarObject());
    setRefill(submenu(kFontMenu), [](Menu list) { fontMenuUpdate(list, state.now.text.fontName); });
    setRefill(submenu(kSizeMenu), [](Menu list) { sizeMenuUpdate(list, state.now.text); });
    setRefill(submenu(kDesignMenu),
              [](Menu list) { windowListUpdate(list, WindowType::Map, kMapWindowCommands); });
    setRefill(submenu(kCalculationMenu),
              [](Menu list) { windowListUpdate(list, WindowType::Calculation, kCalculationWindowCommands); });
    // Offered while it lists a library, also one that the course uses but that is not open.
    popupSetCallback(submenu(kLibraryMenu), [](Menu list) {
        libraryMenuUpdate(list);
        return !state.now.modal && !menuEntries(list).empty();
    });
    popupSetCallback(menuBarPopup(MainMenu::Insert), applyInsertRules);
    setRefill(menuBarPopup(MainMenu::Control), [](Menu list) {
        // The text names what the command would do now, so it is the pause text while the run
        // plays.
        menuSetText(list, Command::PlayPause, strLoadText(state.now.run.playing ? kPauseText : kPlayText));
    });
}

}  // namespace

void menuBarInit() {
    state = {};
    menuInit(
        menuLoad("main"), [] { state.now = readAuthoringState(); }, toolInputBlocked);
    // The window keys are added first and the bar is then walked, which needs the menu that
    // menuInit has just loaded.
    for (const auto& [keys, command] : kWindowKeys) addAccelerator(std::string(keys), raw(command));
    addAcceleratorsOf(menuBarObject());
    setCallbacks();
    menuBarFontsChanged();
    menuUpdateRecentFiles(std::nullopt);
    menuReadPanelSettings();
    setWindowMenu(wndMainWindow(), menuBarObject());
}

void menuBarTerm() {
    // The font list has to be saved while the menus still exist.
    menuSaveFontList();
    menuTerm();
    state = {};
}

void menuBarFontsChanged() {
    // The number passed last is how many menu rows fit on the desktop: a height of 1080 gives 45.
    menuFontsChanged(submenu(kFontMenu), fontEnumAll(), desktopSize().height / kMenuRowHeight);
}

// The span looks into state.accelerators, so it must not be kept across menuBarInit or
// menuBarTerm.
std::span<const Accelerator> mainAccelerators() { return state.accelerators; }

}  // namespace loom
