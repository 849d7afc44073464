/*
 * Runs the properties dialog of an interaction. A table binds its controls to settings and
 * properties, and the dialog class then keeps the dependent controls, the name of the erase
 * transition and the Continue button in step with them. Most changes come in through onChanged,
 * which passes them to one of the follow methods, and the same methods run once when the dialog is
 * filled. Registration installs the dialog and the response hooks, which find an open dialog by
 * its window type and so keep no state of their own.
 */
#include "dialogs/pickers/transition_dialog.h"
#include "dialogs/positioning/display_page.h"
#include "dialogs/responses/response_dialogs.h"
#include "engine/controls/runtime_buttons.h"
#include "engine/objects/object_erasing.h"
#include "engine/presentation/screen_update.h"
#include "engine/responses/host.h"
#include "engine/transitions/transition_settings.h"
#include "mapwin/map/place.h"
#include "storage/icons/icon_tree.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

enum Item {
    kTextFieldButton = 18,
    kErase = 56,
    kEraseTransition = 58,
    kChooseEraseTransition = 59,
    kPauseBeforeExiting = 61,
    kShowButton = 62,
    kTrack = 64,
    kInteractionId = 66,
    kObjectiveId = 68,
    kWeight = 70,
    kQuestionType = 72,
    kQuestionTypeField = 73,
};

constexpr int kDisplayOffset = 42;
constexpr int kLayoutOffset = 18;

DlgItems interactionItems() {
    return {
        item::title().printedAs(kTitleLabel),
        item::check(kPauseBeforeExiting, sel::kPause).printedAs(2),
        item::check(kShowButton, sel::kPauseShowButton).printedAs(3),
        item::list(kErase, sel::kEraseWhen).printedAs(4),
        item::check(kTrack, sel::kTrackInteraction).printedAs(34),
        item::expression(kInteractionId, PropertyTag::CmiInteractionId).printedAs(35),
        item::expression(kObjectiveId, PropertyTag::CmiObjectiveId).printedAs(36),
        item::expression(kWeight, PropertyTag::CmiWeight).printedAs(37),
        item::list(kQuestionType, sel::kQuestionType).printedAs(38),
        item::expression(kQuestionTypeField, PropertyTag::CmiQuestionType).printedAs(42),
    };
}

// Dialog windows carry their icon's bits as the window id, as the opening of the text field dialog
// below shows, so the id converts straight back. Callers take a null result to mean that no such
// dialog is open.
IconId iconOfDialog(DialogId dialog) { return IconId(wndIdOf(wndFindByType(windowTypeOf(dialog)))); }

class InteractionDialog : public DisplayPageDialog {
public:
    InteractionDialog() : DisplayPageDialog(interactionItems(), kDisplayOffset, kLayoutOffset) {}

private:
    bool onFill() override {
        // The follow methods come after the base class has filled the controls, because they
        // reload, disable or empty some of them again.
        if (!DisplayPageDialog::onFill()) return false;
        followPause();
        followQuestionType();
        showEraseTransition();
        return true;
    }

    void onActivate(bool active) override {
        DisplayPageDialog::onActivate(active);
        if (!active) return;
        showEraseTransition();
        // Reading the flag clears it, so the title is reloaded on the first activation after the
        // text field dialog was opened and not on later ones.
        if (std::exchange(openedTextField_, false)) items().load(kTitleItem);
    }

    void onChanged(const DlgCommand& command) override {
        if (command.clicked(kTextFieldButton))
            openedTextField_ = bool(windOpen(windowTypeOf(DialogId::TextFieldProperties), icon().bits()));
        if (command.clicked(kChooseEraseTransition))
            transitionDialogOpen(icon(), TransitionSlot::InteractionErase);
        if (command.changed(kQuestionType)) followQuestionType();
        if (command.clicked(kPauseBeforeExiting) || command.clicked(kShowButton)) followPause();
        DisplayPageDialog::onChanged(command);
    }

    void onClosing(int item) override {
        // The settings as they stand at closing decide whether the button stays, so this runs
        // before the base class closes the dialog.
        showContinueButton();
        DisplayPageDialog::onClosing(item);
    }

    void onAdjustPresentation(PresentationWindowState& state) override {
        DisplayPageDialog::onAdjustPresentation(state);
        state.shownAreas = {ShownAreas::Mode::Shown, icon()};
    }

    void showEraseTransition() {
        dlgSetItemText(dialog(), kEraseTransition,
                       transIconTransitionName(icon(), TransitionSlot::InteractionErase));
    }

    // The button option depends on the pause. Unticking the pause clears kPauseShowButton, reloads
    // its check box to show that, disables it, and erases the button from the presentation.
    // Ticking the pause again enables the box but leaves it unticked, as the earlier choice is not
    // remembered.
    void followPause() {
        if (!setting(sel::kPause)) setSetting(sel::kPauseShowButton, false);
        items().load(kShowButton);
        dlgEnableItem(dialog(), kShowButton, setting(sel::kPause));
        showContinueButton();
    }

    void showContinueButton() {
        // Without a presentation window, or for an icon in a library, there is nowhere to show the
        // button, so both branches are skipped.
        if (iconIsInLibrary(icon()) || !simGetWindow()) return;
        if (setting(sel::kPause) && setting(sel::kPauseShowButton)) {
            exButtonCreate(icon(), ObjectNumber::ContinueButton, false);
        } else {
            exObjectErase(icon(), ObjectNumber::ContinueButton);
        }
        exUpdateScreen();
    }

    // The expression counts only for a type taken from the field. For another type the field is
    // emptied and stored at once, so the old expression is lost; as onFill calls this too, merely
    // opening the dialog drops a leftover one.
    void followQuestionType() {
        const bool fromField = setting(sel::kQuestionType) == QuestionType::FromSlot;
        dlgEnableItem(dialog(), kQuestionTypeField, fromField);
        if (fromField) return;
        dlgSetItemText(dialog(), kQuestionTypeField, "");
        items().store(kQuestionTypeField);
    }

    bool openedTextField_ = false;
};

IconId interactionOfOpenDialog() {
    // The first two dialogs belong to the interaction itself, and the first one found open wins. A
    // response dialog belongs to a child icon, so its parent is the answer.
    for (const DialogId dialog : {DialogId::InteractionProperties, DialogId::TextFieldProperties}) {
        if (const IconId icon = iconOfDialog(dialog)) return icon;
    }
    return iconParent(iconOfDialog(DialogId::ResponseProperties));
}

}  // namespace

void interactionDialogRegister() {
    dlgSetHandler<InteractionDialog>(DialogId::InteractionProperties);
    responseHooks().interactionOfOpenDialog = interactionOfOpenDialog;
    responseHooks().dialogPassesTextCommands = [] {
        return wndTypeOf(wndActiveChild()) == windowTypeOf(DialogId::InteractionProperties);
    };
    responseHooks().entryDialogIsOpen = [](IconId icon) {
        return iconOfDialog(DialogId::TextFieldProperties) == icon;
    };
}

}  // namespace loom
