/*
 * Mirrors Menu responses in the menu bar of the running piece and turns a chosen item back into a
 * judged response. An interaction is a menu and a response an item in its popup, each with its
 * icon's number as id, so the way between icon and item needs no table. Clicks, shortcut keys and
 * Quit all end in `chooseItem`. The module builds the bar, saves it with the run and follows edits
 * of titles and icons.
 */
#include "engine/responses/pull_down_menus.h"

#include <algorithm>

#include "core/search/text_match.h"
#include "core/text/char_width.h"
#include "core/text/string_table.h"
#include "core/text/strings.h"
#include "engine/input/hot_keys.h"
#include "engine/menubar/menu_bar.h"
#include "engine/presentation/presentation_window.h"
#include "engine/responses/interaction.h"
#include "engine/responses/judging.h"
#include "engine/responses/perpetual_responses.h"
#include "engine/responses/response_options.h"
#include "engine/responses/stored_module.h"
#include "engine/run/run.h"
#include "engine/tracking/live_expressions.h"
#include "storage/icons/file_selectors.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_walk.h"
#include "storage/records/file_indexes.h"
#include "toolkit/commands/commands.h"
#include "toolkit/toolbar/toolbar.h"

namespace loom {
namespace {

constexpr size_t kDescriptorSize = 10;
constexpr int kFileTitleString = 51;
constexpr int kQuitString = 52;

// An icon's menu or item has the icon's number as its id. These lie beyond all of those.
constexpr int kFileMenu = kSystemMenuItem + 1;
constexpr int kQuitItem = kSystemMenuItem + 2;

bool fileOption(IconFlag option) { return iconGetInfo(topIcon(kCourseFile), option); }
bool fillsScreen() { return simSizeFitsScreen(true, true); }

// Null for the system menu, File and Quit, whose ids start at `kSystemMenuItem`.
IconId iconOfItem(int id) { return id > 0 && id < kSystemMenuItem ? IconId(kCourseFile, id) : IconId(); }

// Ids hold only the icon's number, so an icon of another file is refused here; it could share its
// number with one of the course. The pointer leads into the bar, so look it up again after menus
// have been added or removed.
RuntimeMenuItem* menuOf(IconId interaction) {
    return interaction.file() == kCourseFile ? smenuFindItem(smenuBar(), interaction.number()) : nullptr;
}

RuntimeMenuItem* itemOf(IconId response) {
    RuntimeMenuItem* menu = menuOf(iconParent(response));
    return menu ? smenuFindItem(menu->popup, response.number()) : nullptr;
}

std::string menuTitle(IconId interaction) { return matchStripComment(iconGetTitle(interaction)); }

// Both sides are widened before the comparison, so neither case nor character width keeps a title
// from matching.
bool isNamedFile(std::string_view title) {
    return strEqualNoCase(strWiden(title, kWidthAll), strWiden(strLoadText(kFileTitleString), kWidthAll));
}

// A caption such as "(Save" is disabled whatever the response's own state is.
bool isShownDisabled(std::string_view caption) { return caption.starts_with('('); }

// Only the first key becomes the shortcut. A response that takes any key gets none, as its item
// would otherwise claim every key.
RuntimeMenuItem makeItem(IconId response) {
    const std::vector<KeyCode> keys = exKeysOfResponse(response);
    const std::string caption = respCaption(response);
    return {.id = response.number(),
            .caption = caption,
            .key = keys.empty() || keys.front() == kAnyKey ? 0 : keys.front(),
            .disabled = isShownDisabled(caption) || !respIsActive(response)};
}

void appendMenu(IconId interaction) {
    RuntimeMenu& bar = smenuBar();
    smenuAppendItem(bar, {interaction.number(), menuTitle(interaction)});
    // Looked up after the append, which may move the items. A menu titled like the built-in File
    // menu takes its place, and Quit goes with the old popup. The id `kFileMenu` is then gone from
    // the bar, so a second menu with that title stays at the end.
    RuntimeMenuItem* fileMenu = smenuFindItem(bar, kFileMenu);
    if (!fileMenu || !isNamedFile(bar.back().caption)) return;
    *fileMenu = bar.back();
    bar.pop_back();
}

void chooseItem(int id) {
    // While the run is paused, items, shortcuts and Quit do nothing.
    if (exIsPaused()) return;
    if (id == kQuitItem) return exQueueQuit(QuitOption::ReturnOrExit);
    if (iconIsResponse(iconOfItem(id), AttachKind::Menu)) exJudgeChoice(iconOfItem(id));
}

// Popups are not written along with their items. `write` puts them behind the bar, one for each
// menu in bar order, and `read` relies on the same order.
void writeItems(ByteWriter& out, const RuntimeMenu& menu) {
    out.u16(menu.size());
    for (const RuntimeMenuItem& item : menu)
        out.u16(item.id).text(item.caption).u32(item.key).u8(item.disabled);
}

void readItems(ByteReader& in, RuntimeMenu& menu) {
    readCounted(in, [&] {
        smenuAppendItem(menu, {in.u16(), std::string(in.text()), in.u32(), in.u8() != 0});
    });
}

class MenuBarModule : public StoredModule {
public:
    MenuBarModule() : StoredModule(kDescriptorSize) {}

    Error initialise(bool) override {
        release();
        // The system menu is added only when there is no title bar and the piece fills the screen.
        if (!fileOption(sel::kTitleBar) && fillsScreen()) smenuAddSystemMenu(smenuBar());
        RuntimeMenuItem& fileMenu = smenuAppendItem(smenuBar(), {kFileMenu, strLoadText(kFileTitleString)});
        smenuAppendItem(fileMenu.popup, {kQuitItem, strLoadText(kQuitString), kQuitKey});
        show(fileOption(sel::kMenuBar));
        return Error::None;
    }

    void pause() override { allowToolbar(true); }
    void resume() override { allowToolbar(!simGetWindow()); }
    void windowShown() override {
        // The saved setting is taken out as it is used, so it overrules the course's option for
        // one window only.
        if (shownWhenSaved_) show(*std::exchange(shownWhenSaved_, std::nullopt));
        allowToolbar(exIsPaused() && !cmdRunStarting());
    }
    void windowDestroyed() override { tbarSetAllowed(true); }

    void authoringChanged(const AuthoringChange& change) override {
        for (const IconId icon : change.removed) {
            if (menuOf(icon)) exMenuRemoveIcon(icon);
        }
        if (change.kind != AuthoringChange::Kind::TitleChanged) return;
        // The icon may be an interaction with a menu or a response with an item. Both are tried,
        // and the one that does not apply changes nothing.
        if (menuOf(change.icon)) smenuSetItemText(smenuBar(), change.icon.number(), menuTitle(change.icon));
        exMenuRefreshItem(change.icon);
        smenuRedraw();
    }

private:
    static void show(bool shown) {
        exMenuBarShow(shown, fileOption(sel::kOverlayMenu));
        smenuRedraw();
    }

    /// A piece that fills the screen runs without the authoring toolbar.
    static void allowToolbar(bool allowed) {
        if (fillsScreen()) tbarSetAllowed(allowed);
    }

    void clear() override {
        shownWhenSaved_.reset();
        smenuBar().clear();
        // Set at each clearing, so that a bar built afresh or read from a saved run reports its
        // choices to `chooseItem`.
        smenuSetHandler(chooseItem);
    }

    void write(ByteWriter& out) override {
        writeItems(out.u8(smenuBarShown()), smenuBar());
        for (const RuntimeMenuItem& menu : smenuBar()) writeItems(out, menu.popup);
    }

    void read(ByteReader& in) override {
        const bool shown = in.u8() != 0;
        readItems(in, smenuBar());
        for (RuntimeMenuItem& menu : smenuBar()) readItems(in, menu.popup);
        show(shown);
        // Without a window the setting cannot last yet, so it is kept for `windowShown`.
        if (!simGetWindow()) shownWhenSaved_ = shown;
    }

    /// A new window starts with the course's option, which the piece may have overruled.
    std::optional<bool> shownWhenSaved_;
};

}  // namespace

RuntimeModule& menuBarModule() {
    static MenuBarModule module;
    return module;
}

// The popup is built anew from the children in their order and replaces the old one whole, so
// items that are no longer wanted disappear. If no item is left, the menu goes too.
void exMenuAddIcon(IconId interaction, MenuItems which) {
    RuntimeMenu items;
    for (const IconId response : iconChildren(interaction)) {
        const bool wanted = which == MenuItems::All || exIsPerpetualInForce(response);
        if (wanted && iconAttachKind(response) == AttachKind::Menu)
            smenuAppendItem(items, makeItem(response));
    }
    if (items.empty()) return exMenuRemoveIcon(interaction);
    if (!menuOf(interaction)) appendMenu(interaction);
    // Looked up again because `appendMenu` may have put the menu in the place of the built-in one.
    if (RuntimeMenuItem* menu = menuOf(interaction)) menu->popup = std::move(items);
    smenuRedraw();
}

void exMenuRemoveIcon(IconId interaction) {
    if (!menuOf(interaction)) return;
    smenuDeleteItem(smenuBar(), interaction.number());
    smenuRedraw();
    // The Menu responses are reported as changed only after their menu has left the bar.
    for (const IconId response : iconChildren(interaction)) {
        if (iconAttachKind(response) == AttachKind::Menu) exTrackInvalidate(response, TriggerKind::Response);
    }
}

bool exMenuHasIcon(IconId interaction) { return menuOf(interaction) != nullptr; }

std::vector<IconId> exMenuIcons() {
    std::vector<IconId> icons;
    for (const RuntimeMenuItem& menu : smenuBar()) {
        if (const IconId icon = iconOfItem(menu.id)) icons.push_back(icon);
    }
    return icons;
}

void exMenuEnableItem(IconId response, bool enabled) {
    // Enabling does not lift the mark of a caption that starts with a parenthesis.
    if (RuntimeMenuItem* item = itemOf(response)) item->disabled = !enabled || isShownDisabled(item->caption);
}

void exMenuRefreshItem(IconId response) {
    if (!itemOf(response)) return;
    const RuntimeMenuItem fresh = makeItem(response);
    // The item is looked up anew, so that no pointer into the popup is kept while `makeItem` works
    // out the caption and the state.
    RuntimeMenuItem* item = itemOf(response);
    if (!item) return;
    // An item can stay on the bar while its response is not in force. It is then disabled even if
    // the response is active by its own options.
    const bool inForce = exIsPerpetualInForce(response) || iconParent(response) == exWaitingInteraction();
    item->disabled = fresh.disabled || !inForce;
    smenuSetItemText(menuOf(iconParent(response))->popup, fresh.id, fresh.caption);
}

void exMenuRemoveItem(IconId response) {
    RuntimeMenuItem* menu = menuOf(iconParent(response));
    // The menu goes with its last item. If the item was not there, the menu is left alone even
    // when empty.
    if (menu && smenuDeleteItem(menu->popup, response.number()) && menu->popup.empty()) {
        exMenuRemoveIcon(iconParent(response));
    }
}

void exMenuBarShow(bool shown, bool overlay, bool quiet) { smenuShowBarEx(shown, overlay, !quiet); }

bool exMenuShortcut(KeyCode key) {
    const std::optional<int> item = smenuFindByKey(smenuBar(), key);
    if (item) chooseItem(*item);
    // True for any key that belongs to an item, even if `chooseItem` ignored it because the run is
    // paused.
    return item.has_value();
}

void exMenuChooseQuit() { chooseItem(kQuitItem); }

}  // namespace loom
