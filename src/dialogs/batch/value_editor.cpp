/*
 * Shows the controls that suit the kind of one property, fills them from a given value and turns
 * the dialog's commands back into changes of that value. `controlsFor` decides which controls
 * belong to a kind, and both directions go by it. The editor keeps no value itself: the caller
 * passes it in each time and learns from `react` whether it was edited.
 */
#include "dialogs/batch/value_editor.h"

#include "buttons/built_in_buttons.h"
#include "buttons/button_store.h"
#include "core/text/string_table.h"
#include "core/text/strings.h"
#include "dialogs/buttons/button_row.h"
#include "dialogs/pickers/cursor_list.h"
#include "dialogs/pickers/transition_list.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialog_lists.h"

namespace loom {
namespace {

// The three radio buttons must keep consecutive ids in the order of `CalcJoining`, since the code
// converts between the two by adding or subtracting `kPrepend`.
enum Item {
    kChoices = 9,
    kTransitions = 11,
    kLine,
    kScript,
    kCheck,
    kPrepend = 19,
    kReplace,
    kAppend,
    kButtons,
    kCursors,
    kUseDefault = 25
};

constexpr int kCaption = 16;
constexpr int kLongestLine = 409;
constexpr int kLongestScript = 32766;

// The first control is the one that holds the value, and `show` and `react` rely on that. The
// others only go with it.
std::vector<int> controlsFor(IconPropKind kind) {
    using enum IconPropKind;
    switch (kind) {
    case Transition: return {kTransitions};
    case Choice: return {kChoices};
    case TransitionChoice: return {kChoices, kUseDefault};
    case TransitionExpression: return {kLine, kUseDefault};
    case Flag: return {kCheck};
    case Calculation: return {kScript, kPrepend, kReplace, kAppend};
    case Button: return {kButtons};
    case Cursor: return {kCursors};
    default: return {kLine};
    }
}

/// "waitUntilDone" becomes "Wait Until Done".
std::string spokenName(std::string_view symbol) {
    std::string words;
    for (const char c : symbol) {
        if (isAsciiUpper(c)) words += ' ';
        words += words.empty() ? asciiToUpper(c) : c;
    }
    return words;
}

}  // namespace

void ValueEditor::show(const IconPropValue& given) const {
    const std::vector<int> shown = controlsFor(property_.kind);
    // Goes through all the editing controls, since the property shown before may have left others
    // visible.
    for (const int item : {kChoices, kTransitions, kLine, kScript, kCheck, kPrepend, kReplace, kAppend,
                           kButtons, kCursors, kUseDefault})
        dlgShowItem(dialog_, item, std::ranges::count(shown, item) > 0);

    const int field = shown.front();
    // A check box and the lists say what they are by themselves.
    dlgShowItem(dialog_, kCaption, field == kLine);
    dlgSetItemText(dialog_, kCaption, std::string(property_.label) + ':');
    if (field == kCheck) {
        dlgSetItemText(dialog_, kCheck, property_.label);
        dlgCheckButton(dialog_, kCheck, given.value.integer() > 0);
    } else if (field == kLine || field == kScript) {
        dlgLimitText(dialog_, field, field == kLine ? kLongestLine : kLongestScript);
        dlgSetItemText(dialog_, field, given.value.text());
    } else {
        showList(field, given);
    }
    dlgCheckRadio(dialog_, kPrepend, kAppend, kPrepend + raw(given.joining));
    showDefault(given.useDefault);
}

void ValueEditor::showList(int item, const IconPropValue& given) const {
    dlgListReset(dialog_, item);
    if (item == kChoices) {
        for (const CodedName& choice : strCodeListEntries(property_.choices))
            dlgListAdd(dialog_, item, spokenName(choice.name), choice.code);
    } else if (item == kTransitions) {
        transitionListFillAll(dialog_, item, property_.menu);
    } else if (item == kButtons) {
        std::vector<ButtonId> buttons = buttonsOfFile(file_);
        for (const BuiltInButton standard : standardButtons())
            buttons.push_back(builtInButtonId(standard, file_));
        // The data of a row is the bare number of the button. `drawRow` joins it with `file_` to
        // get the id back.
        for (const ButtonId id : buttons) {
            if (const ButtonInfo info = buttonGetInfo(id); !info.hidden)
                dlgListAdd(dialog_, item, buttonGetName(info), id.number());
        }
    } else {
        cursorListFill(dialog_, item, file_);
    }
    dlgListSelectData(dialog_, item, given.value.integer());
    dlgListShowSelection(dialog_, item);
}

void ValueEditor::showDefault(bool useDefault) const {
    dlgCheckButton(dialog_, kUseDefault, useDefault);
    // While the default is in use the value cannot be edited, but it stays in its control and can
    // be taken up again.
    for (const int item : {kLine, kChoices}) dlgEnableItem(dialog_, item, !useDefault);
}

bool ValueEditor::react(const DlgCommand& command, IconPropValue& given) const {
    const int item = command.item;
    // A double click counts as well, so that the second of two quick clicks is not lost.
    const bool clicked =
        command.kind == DlgCommandKind::Clicked || command.kind == DlgCommandKind::DoubleClicked;
    // Text comes first: for these kinds the front control is a text field, which the next branch
    // would read as a list.
    if (command.changed(kLine) || command.changed(kScript)) {
        given.value = dlgGetItemText(dialog_, item);
    } else if (command.changed(controlsFor(property_.kind).front())) {
        given.value = int32_t(dlgListSelectedData(dialog_, item));
        // The number of a button identifies it only together with its file.
        given.file = file_;
    } else if (clicked && item == kCheck) {
        given.value = int32_t(dlgIsButtonChecked(dialog_, kCheck));
    } else if (clicked && item >= kPrepend && item <= kAppend) {
        // For `kAppend` this is 21 - 19 = 2.
        given.joining = CalcJoining(item - kPrepend);
    } else if (clicked && item == kUseDefault) {
        given.useDefault = dlgIsButtonChecked(dialog_, kUseDefault);
        showDefault(given.useDefault);
    } else {
        // Commands of the dialog's other controls end here, and the caller then does not mark the
        // property as chosen.
        return false;
    }
    return true;
}

int ValueEditor::rowHeight(int item) {
    if (item == kButtons) return kButtonRowHeight;
    return item == kCursors ? kCursorRowHeight : 0;
}

void ValueEditor::drawRow(const DlgDrawing& row) const {
    if (row.item == kButtons) return btnDlgDrawItem(row, ButtonId(file_, uint16_t(row.data)), "Label");
    cursorListDrawRow(row, file_);
}

}  // namespace loom
