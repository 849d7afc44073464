// The fields of a dialog, by their labels.

#include "dialogs/calculation/enhanced_editor.h"
#include "drive/mouse_steps.h"
#include "drive/target.h"
#include "drive/topics.h"
#include "platform/controls/dialog.h"
#include "platform/controls/edit.h"
#include "platform/controls/list.h"
#include "platform/text/code_page.h"
#include "platform/windows/focus.h"
#include "platform/windows/placement.h"
#include "platform/windows/window.h"
#include "toolkit/dialog/dialog_items.h"

namespace loom::drive {
namespace {

bool isList(Window field) {
    return isControlOfKind(field, ControlKind::Combo) || isControlOfKind(field, ControlKind::List);
}

bool isMark(Window field) {
    return isControlOfKind(field, ControlKind::CheckBox) || isControlOfKind(field, ControlKind::RadioButton);
}

/// The `count`th edit or list that follows a control in the tab order.
Window fieldAfter(Window label, int count) {
    const std::vector<Window> controls = visibleWindows(parentWindow(label));
    for (auto next = std::ranges::find(controls, label) + 1; next != controls.end(); ++next) {
        // Parked controls and controls that are neither an edit nor a list are passed over without
        // being counted. With count 2 the first match lowers it to 1 and the second to 0, which
        // ends the search.
        if (!isControlParked(*next) && (isEditControl(*next) || isList(*next)) && --count == 0) return *next;
    }
    throw Failure{"missing", "no field follows " + captionOf(label)};
}

/// "CAPTION" and "#ID" are that control or, for a label, its field. "CAPTION/N" is the Nth field after it.
Window findField(const std::string& name) {
    // One digit after the slash is read, so "Size/2" asks for the second field after Size, while
    // "Size/12" is looked up as a caption. With /0 the count never meets zero and the search
    // fails.
    const bool counted = name.size() > 2 && name[name.size() - 2] == '/' && std::isdigit(name.back());
    if (counted) return fieldAfter(findControl(name.substr(0, name.size() - 2)), name.back() - '0');
    const Window control = findControl(name);
    const bool isLabel = isControlOfKind(control, ControlKind::Label) && !name.starts_with('#');
    return isLabel ? fieldAfter(control, 1) : control;
}

std::string valueOfField(Window field) {
    // A check box in a third, undecided state also reads as on, because the test is for unchecked
    // alone.
    if (isMark(field)) return buttonCheck(field) == CheckState::Unchecked ? "off" : "on";
    // Without a selected entry the text of the window itself is the value, which is how an edit is
    // read.
    const std::optional<int> entry = selectedListEntry(field);
    return toUtf8(entry ? listEntryText(field, *entry) : windowText(field));
}

void fillField(Window field, const std::string& value) {
    if (isMark(field)) {
        if (value != "on" && value != "off") throw Failure{"usage", "it is on or off"};
        // A click toggles a check box, so it is sent when the state has to change and left out
        // otherwise.
        if (value != valueOfField(field)) clickButton(field);
    } else if (isList(field)) {
        const std::optional<int> entry = findListEntry(field, fromUtf8(value));
        if (!entry) throw Failure{"missing", "there is no entry " + value};
        chooseListEntry(field, *entry);
    } else if (isEditControl(field) && !isEditReadOnly(field)) {
        // Selecting the whole text first makes the new text take the place of the old. Escapes are
        // undone for edits, not for list entries.
        setEditSelection(field, kWholeEditText);
        replaceEditSelection(field, fromUtf8(unescaped(value)));
    } else {
        throw Failure{"refused", "it takes no value"};
    }
}

void setField(Call& call) {
    const size_t equals = call.argument.find(" =");
    if (equals == std::string::npos) throw Failure{"usage", "it takes FIELD = VALUE"};
    const std::string name = call.argument.substr(0, equals);
    // sizeof " =" is 3 with its closing zero, which also covers the blank after the sign: in "Name
    // = Bob" the match is at 4 and the value starts at 7. The min keeps "Name =" within the text,
    // giving an empty value.
    const std::string value = call.argument.substr(std::min(call.argument.size(), equals + sizeof " ="));
    const Window field = findField(name);
    if (!isWindowEnabled(field)) throw Failure{"disabled", name + " is disabled"};
    // The field gets the focus first. The fill goes to then as a step of its own, with copies of
    // the field and value, so it does not depend on this function's locals.
    focusDialogControl(field);
    call.then([=] { fillField(field, value); });
}

/// Double-clicks the middle of a list's entry with the mouse, as a user does.
void doubleClickEntry(Call& call) {
    const size_t equals = call.argument.find(" =");
    if (equals == std::string::npos) throw Failure{"usage", "it takes LIST = ENTRY"};
    const Window list = findField(call.argument.substr(0, equals));
    if (!isControlOfKind(list, ControlKind::List)) throw Failure{"refused", "it is not a list"};
    const std::optional<int> entry = findListEntry(
        list, fromUtf8(call.argument.substr(std::min(call.argument.size(), equals + sizeof " ="))));
    if (!entry) throw Failure{"missing", "there is no such entry"};
    // Scrolling comes before the rectangle is read, since it moves the entry within the list.
    if (*entry < topListEntry(list)) setTopListEntry(list, *entry);
    const Rect place = listEntryRect(list, *entry);
    addDoubleClick(call,
                   clientToScreen(list, {(place.left + place.right) / 2, (place.top + place.bottom) / 2}));
}

void tellChoices(Call& call) {
    const Window list = findField(call.argument);
    // An empty string is set first so that a list without entries gives an empty value and the
    // loop has a string to add to.
    call.value = "";
    for (int entry = 0; entry < listEntryCount(list); ++entry)
        *call.value += (entry ? ", " : "") + toUtf8(listEntryText(list, entry));
}

void tellFieldState(Call& call) {
    // A field that cannot be found is an answer here, not a failure of the command.
    try {
        call.value = isWindowEnabled(findField(call.argument)) ? "enabled" : "disabled";
    } catch (const Failure&) {
        call.value = "absent";
    }
}

void tellSelectedText(Call& call) {
    // An edit that a control of the dialog holds, such as the editor of a list's cell, has no item of its
    // own.
    const Window focus = focusWindow();
    const bool held = isEditControl(focus) && isChildWindow(targetWindow(), focus);
    const Window field = held ? focus : lastFocusedControl(targetWindow());
    const EditRange range = editSelection(field);
    // The cut is made before the conversion, because the offsets count characters of the window's
    // own text and not UTF-8 bytes. A range from 2 to 5 gives three characters.
    call.value = toUtf8(windowText(field).substr(range.start, range.end - range.start));
}

}  // namespace

void addFieldCommands(CommandTable& table) {
    table["set"] = {
        "FIELD = VALUE: fills an edit, chooses an entry, or turns a check box or radio button on or off. "
        "FIELD "
        "is a label or caption, #ID, or LABEL/N for the Nth field after it",
        setField};
    table["get"] = {"FIELD: VALUE is what `set` would take",
                    [](Call& call) { call.value = valueOfField(findField(call.argument)); }};
    table["choices"] = {"FIELD: VALUE is the entries of a list", tellChoices};
    table["doubleclickentry"] = {"LIST = ENTRY: double-clicks that entry of the list with the mouse",
                                 doubleClickEntry};
    table["fieldstate"] = {"FIELD: VALUE is enabled, disabled or absent", tellFieldState};
    table["selectedtext"] = {"VALUE is the selection in the field that has the focus", tellSelectedText};
    table["plaineditor"] = {
        "calculation windows opened from now on have the plain edit, whose selection "
        "selectedtext reads, in place of the enhanced editor",
        [](Call&) { enhCalcShutdown(); }};
}

}  // namespace loom::drive
