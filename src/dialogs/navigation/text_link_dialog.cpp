/*
 * Edits the link of hot text by opening the Navigate dialog on a temporary icon that holds a copy
 * of the link's settings. OK applies the icon's settings to the text range, and closing in any way
 * deletes the icon. The editor comes in through textLinkEdit with the current selection; the
 * running piece comes in through textLinkEditAt with a clicked point, which opens editing first
 * and has it ended afterwards.
 */
#include "dialogs/navigation/text_link_dialog.h"

#include <numeric>

#include "core/alerts/alerts.h"
#include "dialogs/navigation/navigate_dialog.h"
#include "displayedit/host.h"
#include "displayedit/session/session.h"
#include "displayedit/typing/text_in_edit.h"
#include "engine/navigation/text_links.h"
#include "engine/presentation/host.h"
#include "storage/icons/icon_copy.h"
#include "storage/icons/icon_tree.h"
#include "storage/libraries/link_resolve.h"
#include "storage/references/back_references.h"
#include "text/formatting/style_items.h"
#include "text/styles/style_table.h"
#include "toolkit/dialog/dialogs.h"

namespace loom {
namespace {

constexpr std::string_view kTemporaryTitle = "#$&*Temp Hyperlink#$&*";

enum class Afterwards : bool { GoOnEditing, EndEditing };

class TextLinkDialog : public NavigateDialog {
public:
    TextLinkDialog(TextRange range, Afterwards afterwards) : range_(range), afterwards_(afterwards) {}

private:
    void onActivate(bool active) override {
        // The dialog is modeless, so the selection may have changed while another window was
        // active.
        if (active) tbSelectInEditText(range_);
    }

    void onClosing(int item) override {
        // The base class closes first, while the icon still exists, and deletes unused expressions
        // before the settings are read. The icon's back references go before the icon itself.
        NavigateDialog::onClosing(item);
        if (item == kOkItem) {
            tbSelectInEditText(range_);
            tbChangeEditText([this](TextObject& text) { navApplyToText(text, navGetSettings(icon())); });
        }
        bkrefRemoveIcon(icon());
        iconDelete(icon());
        if (afterwards_ == Afterwards::EndEditing) dispEditEnd();
    }

    TextRange range_;
    Afterwards afterwards_;
};

std::optional<TextRange> hotTextAtSelection(const TextObject& text) {
    // A selection from 4 to 9 asks about position 6. A caret at 12 asks about 12 and, if that is
    // not hot, about 11.
    const int middle = std::midpoint(text.selection.start, text.selection.end);
    const std::optional<TextRange> hot = textObjHotRangeAt(text, middle);
    // A caret may also stand just behind the text.
    return hot || !text.selection.empty() ? hot : textObjHotRangeAt(text, middle - 1);
}

bool openLinkDialog(Afterwards afterwards) {
    const TextObject* text = tbGetEditText();
    if (!text) return false;
    const std::optional<TextRange> range = hotTextAtSelection(*text);
    if (!range) {
        alertShow(Alert::NeedsInteractiveStyle);
        return false;
    }
    const IconId icon = iconCreate(text->fileIndex, IconType::Navigate, kTemporaryTitle);
    if (!icon) {
        alertShow(Alert::CannotAddIcon);
        return false;
    }

    tbSelectInEditText(*range);
    // Text without a link yet opens the dialog on the new icon's own settings. A link that cannot
    // be copied keeps the dialog from opening.
    const std::optional<NavRecord> link = navFromTextLink(dispEditCurrentIcon(), *text, *range);
    const bool opened =
        (!link || !failed(navSetSettings(icon, *link))) &&
        dlgOpenModeless(DialogId::NavigateProperties, std::make_shared<TextLinkDialog>(*range, afterwards),
                        {.userValue = icon.bits()});
    // Once open, the dialog deletes the icon in its onClosing; until then that falls to this
    // function.
    if (!opened) iconDelete(icon);
    return opened;
}

/// For hot text that was clicked in the running piece, and leads nowhere.
void textLinkEditAt(IconId icon, Point point) {
    if (!dispEditOpen(libResolveIcon(icon))) return;
    // If the dialog opens, its closing ends the editing; if the text or the dialog cannot be
    // opened, it ends here.
    if (!tbEditTextAt(point) || !openLinkDialog(Afterwards::EndEditing)) dispEditEnd();
}

}  // namespace

void textLinkEdit() { openLinkDialog(Afterwards::GoOnEditing); }

void textLinkDialogRegister() {
    editorHooks().editTextLink = textLinkEdit;
    presentationHooks().editTextLinkAt = textLinkEditAt;
}

}  // namespace loom
