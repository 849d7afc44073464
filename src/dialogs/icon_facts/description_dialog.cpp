// Description: the author's own notes on an icon.

#include "core/alerts/alerts.h"
#include "dialogs/icon_facts/icon_fact_dialogs.h"
#include "dialogs/properties/item_table.h"
#include "mapwin/map/map_windows.h"
#include "platform/windows/window.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "toolkit/commands/commands.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialog_placement.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/help/help_pages.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

constexpr int kTextItem = 6;
constexpr int kLongestDescription = 32766;

class DescriptionDialog : public DlgHandler {
    // The point below the icon comes in screen coordinates, while placing needs those of the main
    // window, hence the conversion.
    void onPlace() override { onPlaceAt(screenToClient(wndMainWindow(), mapIconScreenPointBelow(icon()))); }

    bool onFill() override {
        setWindowIcon(dialog(), "app/courseloom");
        dlgLimitText(dialog(), kTextItem, kLongestDescription);
        dlgSetItemText(dialog(), kTextItem, iconPropGetString(icon(), PropertyTag::ModelDescription));
        // Counterpart of onClosing, which remembers the placement for the next time the dialog
        // opens.
        dlgApplyPlacement(dialog());
        dlgSetFocusItem(dialog(), kTextItem);
        return true;
    }

    /// Stores here, so that the text is still there when it does not fit.
    bool onValidate(const DlgCommand& command) override {
        // Only OK stores. Closing the dialog in another way passes at once and leaves the stored
        // description as it was.
        if (command.item != kOkItem) return true;
        if (failed(iconPropSetString(icon(), PropertyTag::ModelDescription,
                                     dlgGetItemText(dialog(), kTextItem)))) {
            alertShow(Alert::DialogFailed, DialogFailedMessage::NoMemoryToSave);
            // The refusal comes before iconChanged, so a text that could not be stored is not
            // announced as a change of the icon.
            return false;
        }
        iconChanged(icon());
        return true;
    }

    void onCommand(const DlgCommand& command) override {
        // The base class still gets the command afterwards, Help included, because it handles the
        // buttons that close the dialog.
        if (command.clicked(kHelpItem)) helpForWindow(dialog());
        DlgHandler::onCommand(command);
    }

    // The item is ignored on purpose: the placement is kept after Cancel just as after OK.
    void onClosing(int) override { dlgRememberPlacement(dialog()); }
};

}  // namespace

void descriptionDialogRegister() { dlgSetHandler<DescriptionDialog>(DialogId::Description); }

}  // namespace loom
