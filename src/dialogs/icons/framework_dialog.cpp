/*
 * Shows a framework icon's page count, its transition and a preview from its entry pane, and leads
 * on to the icon itself or to the transition picker. The transition's name is read again on each
 * activation, because the picker changes it outside this dialog.
 */
#include "dialogs/icons/icon_dialogs.h"
#include "dialogs/pickers/transition_dialog.h"
#include "dialogs/properties/property_frame.h"
#include "engine/transitions/transition_settings.h"
#include "storage/icons/icon_tree.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialogs.h"

namespace loom {
namespace {

enum Item { kOpen = 17, kTransitionName = 19, kChooseTransition, kPageCount = 22 };

class FrameworkDialog : public IconPropertyDialog {
public:
    FrameworkDialog() : IconPropertyDialog({item::title()}) {}

private:
    void onLoad() override {
        IconPropertyDialog::onLoad();
        dlgSetItemInt(dialog(), kPageCount, iconChildCount(icon()));
        showTransition();
    }

    void onActivate(bool active) override {
        if (active) showTransition();
    }

    void onChanged(const DlgCommand& command) override {
        if (command.clicked(kOpen)) return closeAndOpenIcon();
        if (command.clicked(kChooseTransition)) transitionDialogOpen(icon());
    }

    /// The first display of the entry pane.
    void drawPicture(Dc dc, const Rect& inside) override {
        // Tries the entry pane's icons in order and stops at the first one that draws. Children
        // without a content record are skipped, and if none draws the picture stays empty.
        for (IconId child = iconFirstChild(icon(), ChildList::Entry); child; child = iconNextSibling(child)) {
            if (iconHasContentRecord(child) && drawDisplayPreview(dc, child, inside)) return;
        }
    }

    void showTransition() { dlgSetItemText(dialog(), kTransitionName, transIconTransitionName(icon())); }
};

}  // namespace

void frameworkDialogRegister() { dlgSetHandler<FrameworkDialog>(DialogId::FrameworkProperties); }

}  // namespace loom
