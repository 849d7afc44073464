/*
 * Finds and changes menu items by command, and keeps the main bar's state current. `menuUpdateAll`
 * first runs `computeState` and then walks the bar's submenus, where each list's callback sets its
 * items and answers whether its title is enabled; `menuItemEnabled` and `menuItemChecked` read the
 * result back from the bar. Callbacks and generated numbers are kept beside the lists under the
 * bits of their handles, so entries have to be deleted through the functions here for that record
 * to stay right.
 */
#include "toolkit/menus/menu_objects.h"

#include <bitset>
#include <map>

#include "core/text/strings.h"
#include "platform/base/enums.h"
#include "platform/base/scope.h"

namespace loom {
namespace {

constexpr size_t kMenuTextSize = 256;
// The bit set has one place more than this, so that 235 is a valid index; bit 0 stays unused.
constexpr int kLastGeneratedId = 235;

struct MenuState {
    Menu bar;
    std::function<void()> computeState;
    std::function<bool()> inputHeldElsewhere;
    bool updating = false;
    // These two are by the bits of a list's handle.
    std::map<uint32_t, MenuUpdateFn> callbacks;
    std::map<uint32_t, int> generatedIds;
    std::bitset<kLastGeneratedId + 1> reservedIds;
    int nextId = 1;
} state;

int entryCount(Menu list) { return int(menuEntries(list).size()); }

/// Drops what is kept for a list and its submenus, which are about to go.
void forgetList(Menu list) {
    // Submenus go first, while the list can still be read. A record left behind would pass to a
    // later list whose handle had the same bits.
    for (const MenuEntry& entry : menuEntries(list)) forgetList(entry.submenu);
    state.callbacks.erase(list.bits());
    // Only lists from `menuAppendPopup` have a number to give back; those of a resource are
    // numbered by position and reserve nothing.
    if (const auto generated = state.generatedIds.extract(list.bits())) menuIdRelease(generated.mapped());
}

void deleteEntry(Menu list, int position) {
    // Read before the removal, after which the position belongs to the next entry.
    const Menu submenu = menuEntries(list)[position].submenu;
    removeMenuEntry(list, position);
    if (!submenu) return;
    forgetList(submenu);
    destroyMenu(submenu);
}

/// `held`: no title of the list is offered, whatever its callback answers.
void updateSubmenus(Menu list, bool held = false) {
    // Count and entries are read anew at each step, since a callback may change the lists.
    for (int position = 0; position < entryCount(list); ++position) {
        const Menu submenu = menuEntries(list)[position].submenu;
        if (!submenu) continue;
        // `held` is not passed down: it disables the titles in the bar, while nested titles keep
        // their own callbacks' answers.
        updateSubmenus(submenu);
        const auto callback = state.callbacks.find(submenu.bits());
        if (callback == state.callbacks.end()) continue;
        // The callback stands first so that it runs even when held, and the items below are still
        // brought up to date.
        const bool offers = callback->second(submenu) && !held;
        if (offers != menuEntries(list)[position].enabled) enableMenuEntry(list, position, offers);
    }
}

// The pointer looks into the menu's own entries, so it is good only until that menu changes.
const MenuEntry* barEntryOf(Command command) {
    const std::optional<MenuPlace> place = findMenuCommand(state.bar, raw(command));
    return place ? &menuEntries(place->menu)[place->position] : nullptr;
}

}  // namespace

std::optional<int> menuFindItem(Menu list, Command command) {
    const std::span<const MenuEntry> entries = menuEntries(list);
    const auto found = std::ranges::find_if(entries, [command](const MenuEntry& entry) {
        // Submenus are numbered too, and such a number could equal a command, so they are left out
        // along with separators.
        return entry.id == raw(command) && !entry.submenu && !entry.isSeparator();
    });
    return found == entries.end() ? std::nullopt : std::optional(int(found - entries.begin()));
}

void menuSetEnabled(Menu list, Command command, bool enabled) {
    if (const auto position = menuFindItem(list, command)) enableMenuEntry(list, *position, enabled);
}

void menuSetChecked(Menu list, Command command, bool checked) {
    if (const auto position = menuFindItem(list, command)) checkMenuEntry(list, *position, checked);
}

void menuSetText(Menu list, Command command, std::string_view text) {
    const std::optional<int> position = menuFindItem(list, command);
    if (!position) return;
    // The whole entry is copied and put back, which keeps its command, state and picture.
    MenuEntry entry = menuEntries(list)[*position];
    entry.text = strCopyN(text, kMenuTextSize);
    setMenuEntry(list, *position, std::move(entry));
}

void menuAppendItem(Menu list, Command command, std::string_view text, bool enabled,
                    const Bitmap& checkMark) {
    // Giving a check mark picture also checks the item.
    appendMenuEntry(list, {.id = raw(command),
                           .text = strCopyN(text, kMenuTextSize),
                           .enabled = enabled,
                           .checked = bool(checkMark),
                           .picture = checkMark});
}

void menuAppendSeparator(Menu list) { appendMenuEntry(list, {.text = "-", .enabled = false}); }

std::string menuNameText(std::string_view name) {
    std::string text;
    // "R&D" becomes "R&&D". An empty name becomes a space and "-" becomes "- ", so neither is
    // taken for a separator.
    for (const char c : name) text.append(c == '&' ? 2 : 1, c);
    return text.empty() || text == "-" ? text + ' ' : text;
}

std::string menuCaptionText(std::string_view caption) {
    const std::string text(caption);
    return text.empty() || text == "-" ? text + ' ' : text;
}

Menu menuAppendPopup(Menu list, std::string_view title) {
    const int id = menuIdNew();
    // The number is taken before the list is made, so running out leaves nothing to undo.
    if (id == 0) return {};
    const Menu popup = createMenu();
    state.generatedIds[popup.bits()] = id;
    appendMenuEntry(list, {.id = id, .text = strCopyN(title, kMenuTextSize), .submenu = popup});
    return popup;
}

void menuDeleteItem(Menu list, Command command) {
    if (const auto position = menuFindItem(list, command)) deleteEntry(list, *position);
}

void menuDeleteAll(Menu list, int from) {
    while (entryCount(list) > from) deleteEntry(list, entryCount(list) - 1);
}

bool menuAnyEnabled(Menu list) {
    return std::ranges::any_of(menuEntries(list),
                               [](const MenuEntry& entry) { return entry.enabled && !entry.isSeparator(); });
}

Menu menuChildPopup(Menu list, int number) {
    for (const MenuEntry& entry : menuEntries(list)) {
        if (entry.submenu && entry.id == number) return entry.submenu;
    }
    return {};
}

int menuIdNew() {
    // The search starts at the last number given out and tries each of the 235 once. After 235 it
    // wraps round: 235 % 235 + 1 is 1.
    for (int tried = 0; tried < kLastGeneratedId; ++tried) {
        if (!state.reservedIds[state.nextId]) {
            state.reservedIds.set(state.nextId);
            return state.nextId;
        }
        state.nextId = state.nextId % kLastGeneratedId + 1;
    }
    return 0;
}

void menuIdRelease(int id) {
    if (id >= 1 && id <= kLastGeneratedId) state.reservedIds.reset(id);
}

void menuInit(Menu bar, std::function<void()> computeState, std::function<bool()> inputHeldElsewhere) {
    // This also drops all callbacks and reserved numbers, so callbacks have to be set after
    // `menuInit`.
    menuTerm();
    state.bar = bar;
    state.computeState = std::move(computeState);
    state.inputHeldElsewhere = std::move(inputHeldElsewhere);
}

void menuTerm() {
    if (state.bar) destroyMenu(state.bar);
    state = {};
}

Menu menuBarObject() { return state.bar; }
Menu menuBarPopup(MainMenu menu) { return menuChildPopup(state.bar, raw(menu)); }

bool menuItemEnabled(Command command) {
    const MenuEntry* entry = barEntryOf(command);
    return entry && entry->enabled;
}

bool menuItemChecked(Command command) {
    const MenuEntry* entry = barEntryOf(command);
    return entry && entry->checked;
}

void popupSetCallback(Menu list, MenuUpdateFn update) {
    if (list) state.callbacks[list.bits()] = std::move(update);
}

void menuUpdateAll() {
    if (!state.bar || state.updating) return;
    const ScopedValue guard(state.updating, true);
    if (state.computeState) state.computeState();
    // The answer is asked for once per update. An empty function means that input is not held;
    // calling it would throw.
    updateSubmenus(state.bar, state.inputHeldElsewhere && state.inputHeldElsewhere());
}

}  // namespace loom
