/*
 * Runs the Display page of property dialogs, on top of the Layout page it inherits. The
 * constructor enters the controls in the item table under a page number plus an offset, so dialogs
 * that place the page differently can share the class. showTransition keeps the transition's name
 * and its button in step with the direct-to-screen option; it runs on filling, on activation and
 * when that option is changed.
 */
#include "dialogs/positioning/display_page.h"

#include "dialogs/pickers/transition_dialog.h"
#include "engine/transitions/transition_settings.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialogs.h"

namespace loom {
namespace {

constexpr int kOpenItem = 17;

/// Before the offset is added.
enum PageItem {
    // Names without a number count on from the one before: kChooseTransition is 5 and
    // kDirectToScreen is 11.
    kLayer = 2,
    kTransitionName = 4,
    kChooseTransition,
    kUpdateVariables = 7,
    kExcludeFromSearch,
    kPreventErase,
    kErasePrevious,
    kDirectToScreen,
};

/// In the print texts of the Interaction dialog.
enum PrintLabel : uint16_t {
    kLayerLabel = 9,
    kUpdateVariablesLabel,
    kExcludeFromSearchLabel,
    kPreventEraseLabel,
    kErasePreviousLabel,
    kDirectToScreenLabel,
    kPositioningLabel,
    kMovableLabel = 22,
    kBaseXLabel = 28,
};

// With this offset the layer field is control 41 + 2 = 43 and the direct-to-screen box is 41 + 11
// = 52.
constexpr int kDisplayIconDisplayOffset = 41;
constexpr int kDisplayIconLayoutOffset = 17;

}  // namespace

DisplayPageDialog::DisplayPageDialog(DlgItems own, DisplayNumbering numbering, int layoutOffset)
    : LayoutPageDialog(std::move(own), {.offset = layoutOffset,
                                        .firstPointLabel = kBaseXLabel,
                                        .positioningLabel = kPositioningLabel,
                                        .movableLabel = kMovableLabel}),
      numbering_(numbering) {
    const int options = numbering_.options;
    items().put({
        item::expression(numbering_.fields + kLayer, PropertyTag::Layer).printedAs(kLayerLabel),
        item::check(options + kPreventErase, sel::kPreventErase).printedAs(kPreventEraseLabel),
        item::check(options + kErasePrevious, sel::kErasePrevious).printedAs(kErasePreviousLabel),
        item::check(options + kDirectToScreen, sel::kDirectToScreen).printedAs(kDirectToScreenLabel),
    });
    // A dialog without the two text options must not have them in its table, as it has no such
    // controls.
    if (numbering_.textOptions) {
        items().put({
            item::check(numbering_.fields + kUpdateVariables, sel::kUpdateVariables)
                .printedAs(kUpdateVariablesLabel),
            item::check(numbering_.fields + kExcludeFromSearch, sel::kExcludeFromSearch)
                .printedAs(kExcludeFromSearchLabel),
        });
    }
}

bool DisplayPageDialog::onFill() {
    showTransition();
    return LayoutPageDialog::onFill();
}

// The transition dialog is modeless, so the transition may have changed while this dialog was
// inactive. Coming back reads its name again.
void DisplayPageDialog::onActivate(bool active) {
    if (active) showTransition();
}

void DisplayPageDialog::showTransition() {
    // An object drawn directly to the screen takes no transition, so the name is blanked and the
    // button disabled.
    const bool possible = !setting(sel::kDirectToScreen);
    dlgSetItemText(dialog(), numbering_.fields + kTransitionName,
                   possible ? transIconTransitionName(icon()) : "");
    for (const int item : {kTransitionName, kChooseTransition})
        dlgEnableItem(dialog(), numbering_.fields + item, possible);
}

void DisplayPageDialog::onChanged(const DlgCommand& command) {
    // Returns at once, because the dialog is closing and the base class has nothing left to
    // handle.
    if (command.clicked(kOpenItem)) return closeAndOpenIcon();
    if (command.clicked(numbering_.fields + kChooseTransition))
        transitionDialogOpen(icon(), TransitionSlot::Main);
    if (command.item == numbering_.options + kDirectToScreen) showTransition();
    LayoutPageDialog::onChanged(command);
}

void DisplayPageDialog::drawPicture(Dc dc, const Rect& inside) { drawDisplayPreview(dc, icon(), inside); }

void displayDialogRegister() {
    dlgSetHandler(DialogId::DisplayProperties, [] {
        return std::make_shared<DisplayPageDialog>(DlgItems{item::title().printedAs(kTitleLabel)},
                                                   kDisplayIconDisplayOffset, kDisplayIconLayoutOffset);
    });
}

}  // namespace loom
