/*
 * Carries values between the controls of one dialog and one icon, with the kind of each entry
 * choosing the conversion. Loading fills the controls from the icon under a flag that makes
 * `react` ignore whatever commands this sets off. Afterwards `react` passes clicks and changes on
 * to be written at once, while the remaining editable fields wait for `store` or `storeEnabled`.
 * `attach` has to come first, because loading and storing both work on the dialog and icon that it
 * sets.
 */
#include "dialogs/properties/item_table.h"

#include "core/alerts/alerts.h"
#include "dialogs/properties/expression_fields.h"
#include "platform/base/scope.h"
#include "platform/system/paths.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_titles.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialog_lists.h"
#include "toolkit/dialog/dialogs.h"

namespace loom {
namespace {

constexpr int kLongestExpression = 410;
constexpr int kLongestCalculation = 32767;
constexpr int kLongestText = 409;

// The selection is empty and lies at the end, so the caret stands behind the text and typing adds
// to it.
void showText(Window dialog, int control, std::string_view text, int limit) {
    dlgLimitText(dialog, control, limit);
    dlgSetItemText(dialog, control, text);
    dlgSelectText(dialog, control, {kEndOfEditText, kEndOfEditText});
}

// A failure is reported here, so callers only pass the false on, and `storeEnabled` stops at it.
bool storeText(IconId icon, PropertyTag tag, std::string_view text) {
    if (!failed(iconPropSetString(icon, tag, text))) return true;
    alertShow(Alert::DialogFailed, DialogFailedMessage::NoMemoryToSave);
    return false;
}

// Writes nothing: `changed` has already given the icon the title at each edit, so storing only has
// to test it.
bool checkTitle(Window dialog, int control, IconId icon) {
    if (titleCheckUnique(icon, dlgGetItemText(dialog, control))) return true;
    dlgSetFocusItem(dialog, control);
    dlgSelectText(dialog, control);
    return false;
}

}  // namespace

void ItemTable::attach(Window dialog, IconId icon) {
    dialog_ = dialog;
    icon_ = icon;
}

const DlgItemDesc* ItemTable::find(int control) const {
    const auto found = std::ranges::find(items_, control, &DlgItemDesc::control);
    return found == items_.end() ? nullptr : &*found;
}

// The search covers entries added by this same call, so of two new entries for control 7 the
// second remains. Adding can move the entries in memory; a pointer from `find` must not be kept
// across this call.
void ItemTable::put(const DlgItems& items) {
    for (const DlgItemDesc& item : items) {
        const auto old = std::ranges::find(items_, item.control, &DlgItemDesc::control);
        (old == items_.end() ? items_.emplace_back() : *old) = item;
    }
}

void ItemTable::load(int control) {
    if (const DlgItemDesc* item = find(control)) load(*item);
}

void ItemTable::load(std::initializer_list<int> controls) {
    for (int control : controls) load(control);
}

void ItemTable::loadAll() {
    for (const DlgItemDesc& item : items_) load(item);
}

void ItemTable::load(const DlgItemDesc& item) {
    using enum DlgItemKind;
    // Without the flag, filling a field could count as typing: `changed` would write the value
    // back and switch on the field's companion just because the dialog opened.
    const ScopedValue loading(loading_, true);
    const int control = item.control;
    // Called only in the cases that have a selector; the title and the property kinds leave theirs
    // at 0.
    const auto value = [&] { return iconGetSetting(icon_, item.selector); };
    switch (item.kind) {
    case Check: return dlgCheckButton(dialog_, control, value() != 0);
    case InvertedCheck: return dlgCheckButton(dialog_, control, value() == 0);
    case StateCheck: return dlgSetCheck(dialog_, control, CheckState(value()));
    case Radio: return dlgCheckButton(dialog_, control, value() == item.value);
    case List: return void(dlgListSelectData(dialog_, control, value()));
    case Title: return showText(dialog_, control, titleGet(icon_), kMaxTitleLength);
    case Expression:
        return showText(dialog_, control, iconExpressionText(icon_, item.tag), kLongestExpression);
    case Calculation:
        return showText(dialog_, control, iconExpressionText(icon_, item.tag), kLongestCalculation);
    case PropertyText: return showText(dialog_, control, iconPropGetString(icon_, item.tag), kLongestText);
    case PropertyPath:
        return showText(dialog_, control, pathForPeople(iconPropGetString(icon_, item.tag)), kLongestText);
    case PropertyPathList:
        return showText(dialog_, control, pathListForPeople(iconPropGetString(icon_, item.tag)),
                        kLongestText);
    case PropertyDisplay: return dlgSetItemText(dialog_, control, iconPropGetString(icon_, item.tag));
    }
}

bool ItemTable::store(int control) {
    const DlgItemDesc* item = find(control);
    return !item || store(*item);
}

bool ItemTable::storeEnabled() {
    // Stops at the first refusal: fields before it stay stored, those after it are not tried. A
    // hidden or disabled control counts as accepted. The loop runs over a copy, so a change to the
    // table while an item is stored cannot upset it.
    return std::ranges::all_of(DlgItems(items_), [this](const DlgItemDesc& item) {
        const Window control = dlgItem(dialog_, item.control);
        return !isWindowVisible(control) || !isWindowEnabled(control) || store(item);
    });
}

bool ItemTable::store(const DlgItemDesc& item) {
    using enum DlgItemKind;
    switch (item.kind) {
    case StateCheck:
        iconSetSetting(icon_, item.selector, raw(dlgGetCheck(dialog_, item.control)));
        return true;
    case Title: return checkTitle(dialog_, item.control, icon_);
    case Expression: return dlgStoreExpression(dialog_, item.control, icon_, item.tag);
    case Calculation:
        return dlgStoreExpression(dialog_, item.control, icon_, item.tag, CompileMode::Statements);
    case PropertyText: return storeText(icon_, item.tag, dlgGetItemText(dialog_, item.control));
    case PropertyPath:
        return storeText(icon_, item.tag, pathFromPeople(dlgGetItemText(dialog_, item.control)));
    case PropertyPathList:
        return storeText(icon_, item.tag, pathListFromPeople(dlgGetItemText(dialog_, item.control)));
    // Checks, radio buttons and lists were written when they were used, and a PropertyDisplay is
    // never written.
    default: return true;
    }
}

void ItemTable::react(const DlgCommand& command) {
    const DlgItemDesc* item = find(command.item);
    if (!item || loading_) return;
    if (command.kind == DlgCommandKind::Changed) return changed(*item);
    // The second click of a quick pair also toggles a check box.
    if (command.kind == DlgCommandKind::Clicked || command.kind == DlgCommandKind::DoubleClicked)
        clicked(*item);
}

void ItemTable::clicked(const DlgItemDesc& item) {
    using enum DlgItemKind;
    if (item.kind == Check || item.kind == InvertedCheck) {
        // The comparison turns the state round for an InvertedCheck: checked gives true == false,
        // which writes 0, and unchecked gives false == false, which writes 1.
        iconSetSetting(icon_, item.selector,
                       dlgIsButtonChecked(dialog_, item.control) == (item.kind == Check));
    } else if (item.kind == Radio) {
        iconSetSetting(icon_, item.selector, item.value);
        // The buttons of a group are known by their shared selector, not by their place in the
        // dialog, so entries of one group may stand anywhere in the table.
        for (const DlgItemDesc& other : items_) {
            if (other.kind == Radio && other.selector == item.selector)
                dlgCheckButton(dialog_, other.control, other.control == item.control);
        }
    }
}

void ItemTable::changed(const DlgItemDesc& item) {
    using enum DlgItemKind;
    // A list with no current entry has no data to give, so the setting keeps its value.
    if (item.kind == List && dlgListCurSel(dialog_, item.control))
        iconSetSetting(icon_, item.selector, uint16_t(dlgListSelectedData(dialog_, item.control)));
    if (item.kind == Title) titleSet(icon_, dlgGetItemText(dialog_, item.control));
    // Stored before the other control is invalidated, so that its repaint finds the new text in
    // the icon.
    if (item.kind == PropertyText && item.repaint) store(item);
    if (item.repaint) dlgInvalidateItem(dialog_, item.repaint);
    if (item.companion) switchOn(item.companion);
}

// Returns early when the option is already on, so only the first keystroke sends a command. The
// mark is set before the command goes out, because `clicked` reads a check box's state from the
// control.
void ItemTable::switchOn(int companion) {
    if (dlgIsButtonChecked(dialog_, companion)) return;
    dlgCheckButton(dialog_, companion, true);
    dlgSendCommand(dialog_, {companion, DlgCommandKind::Clicked});
}

}  // namespace loom
