#include "dialogs/positioning/layout_page.h"

namespace loom {

bool LayoutPageDialog::onFill() {
    if (!IconPropertyDialog::onFill()) return false;
    fields_.show();
    return true;
}

void LayoutPageDialog::onChanged(const DlgCommand& command) {
    if (!command.changed(fields_.control(LayoutItem::Positioning))) return;
    fields_.store();
    fields_.show();
}

void LayoutPageDialog::onClosing(int item) {
    if (item == kOkItem) {
        fields_.store();
        motionPropsPrune(icon());
    }
    IconPropertyDialog::onClosing(item);
}

}  // namespace loom
