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
    kLayer = 2,
    kTransitionName = 4,
    kChooseTransition,
    kUpdateVariables = 7,
    kExcludeFromSearch,
    kPreventErase,
    kErasePrevious,
    kDirectToScreen,
};

constexpr int kDisplayIconDisplayOffset = 41;
constexpr int kDisplayIconLayoutOffset = 17;

}  // namespace

DisplayPageDialog::DisplayPageDialog(DlgItems own, int displayOffset, int layoutOffset)
    : LayoutPageDialog(std::move(own), {layoutOffset}), offset_(displayOffset) {
    items().put({
        item::expression(offset_ + kLayer, PropertyTag::Layer),
        item::check(offset_ + kUpdateVariables, sel::kUpdateVariables),
        item::check(offset_ + kExcludeFromSearch, sel::kExcludeFromSearch),
        item::check(offset_ + kPreventErase, sel::kPreventErase),
        item::check(offset_ + kErasePrevious, sel::kErasePrevious),
        item::check(offset_ + kDirectToScreen, sel::kDirectToScreen),
    });
}

bool DisplayPageDialog::onFill() {
    showTransition();
    return LayoutPageDialog::onFill();
}

void DisplayPageDialog::onActivate(bool active) {
    if (active) showTransition();
}

void DisplayPageDialog::showTransition() {
    const bool possible = !setting(sel::kDirectToScreen);
    dlgSetItemText(dialog(), offset_ + kTransitionName, possible ? transIconTransitionName(icon()) : "");
    dlgEnableItem(dialog(), offset_ + kChooseTransition, possible);
}

void DisplayPageDialog::onChanged(const DlgCommand& command) {
    if (command.clicked(kOpenItem)) return closeAndOpenIcon();
    if (command.clicked(offset_ + kChooseTransition)) transitionDialogOpen(icon(), TransitionSlot::Main);
    if (command.item == offset_ + kDirectToScreen) showTransition();
    LayoutPageDialog::onChanged(command);
}

void DisplayPageDialog::drawPicture(Dc dc, const Rect& inside) { drawDisplayPreview(dc, icon(), inside); }

void displayDialogRegister() {
    dlgSetHandler(DialogId::DisplayProperties, [] {
        return std::make_shared<DisplayPageDialog>(DlgItems{item::title()}, kDisplayIconDisplayOffset,
                                                   kDisplayIconLayoutOffset);
    });
}

}  // namespace loom
