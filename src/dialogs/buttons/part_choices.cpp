#include "dialogs/buttons/part_choices.h"

#include "buttons/button_editing.h"
#include "buttons/button_images.h"
#include "core/alerts/alerts.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialog_lists.h"

namespace loom {
namespace {

constexpr std::string_view kStateNames[] = {
    "Up",           "Over",           "Down",           "Disabled",
    "Up & Checked", "Over & Checked", "Down & Checked", "Disabled & Checked"};

bool mayLose(const ButtonRecord& button, ButtonState state, ButtonPart part) {
    const bool ownsImage = state == ButtonState::Up && button[state].owns(ButtonPart::Graphic);
    if (part == ButtonPart::Graphic && (ownsImage || buttonImageIsSole(button, state)))
        return alertShow(Alert::ButtonQuestion, ButtonQuestionMessage::DeleteImage) == AlertAnswer::First;
    if (part == ButtonPart::Sound && button[state].owns(part))
        return alertShow(Alert::ButtonQuestion, ButtonQuestionMessage::DeleteSound) == AlertAnswer::First;
    return true;
}

}  // namespace

PartChoice partChoiceOf(const ButtonStateEntry& entry, ButtonPart part) {
    if (entry.borrows(part)) return PartChoice::SameAs;
    return entry.owns(part) ? PartChoice::Own : PartChoice::None;
}

void fillPartChoices(Window dialog, int item, const ButtonRecord& button, ButtonState state,
                     ButtonPart part) {
    const auto add = [&](std::string_view text, PartChoice choice) {
        dlgListAdd(dialog, item, text, raw(choice));
    };
    const bool fixed = part == ButtonPart::Graphic && !buttonHasCustomGraphic(button);
    dlgListReset(dialog, item);
    dlgEnableItem(dialog, item, !fixed);
    if (fixed) {
        add("Use Standard Graphic", PartChoice::Own);
        return dlgListSetCurSel(dialog, item, 1);
    }
    add("None", PartChoice::None);
    if (state != ButtonState::Up)
        add("Same as " + std::string(kStateNames[raw(buttonFallback(button, state, part))]),
            PartChoice::SameAs);
    if (part == ButtonPart::Label) {
        add("Show Label", PartChoice::Own);
    } else if (button[state].owns(part)) {
        add("Use Imported", PartChoice::Own);
    }
    dlgListSelectData(dialog, item, raw(partChoiceOf(button[state], part)));
}

bool applyPartChoice(ButtonDefinition& button, ButtonState state, ButtonPart part, PartChoice choice) {
    if (choice == partChoiceOf(button.record[state], part)) return false;
    if (choice == PartChoice::Own) {
        buttonPartOn(button.record, state, part);
        return true;
    }
    if (!mayLose(button.record, state, part)) return false;
    buttonPartOff(button, state, part, choice == PartChoice::SameAs);
    return true;
}

}  // namespace loom
