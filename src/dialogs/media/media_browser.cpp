/*
 * Opens the browser of external media links and handles its commands, closing, edit menu and
 * layout. Filling collects the rows, gives the list their indexes and starts a timer that verifies
 * links in the background. Edits to the file and path fields are marked pending and applied when
 * the focus leaves them or OK is pressed, and changed rows keep their old link so that Cancel can
 * restore it. Closing stops the timer and observers before it passes on the changes of rows still
 * marked as saved.
 */
#include "dialogs/media/media_browser_dialog.h"
#include "dialogs/media/media_dialogs.h"

#include "core/alerts/alerts.h"
#include "core/settings/settings.h"
#include "engine/executors/content_object.h"
#include "mapwin/map/painting.h"
#include "platform/controls/edit.h"
#include "platform/drawing/shapes.h"
#include "platform/windows/focus.h"
#include "platform/windows/paint.h"
#include "platform/windows/placement.h"
#include "platform/windows/window.h"
#include "storage/document/course.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_tree.h"
#include "storage/libraries/open_files.h"
#include "storage/references/back_references.h"
#include "storage/references/reference_update.h"
#include "toolkit/controls/bitmap_button.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialog_placement.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/help/help_pages.h"
#include "toolkit/windows/window_geometry.h"

namespace loom {
namespace media_browser {
namespace {

/// How a change of the dialog's size moves and stretches an item: each is 0 or 1 of the change.
struct Follow {
    // Must be an item of the dialog; the cell editor belongs to the list and is placed separately.
    int item;
    int right, down, wider, taller;
};
// If the dialog grows 30 wider and 20 higher, the list grows by both, OK moves 30 to the right,
// and Help moves 30 right and 20 down. Of the column headings only File Name stretches.
constexpr Follow kFollows[] = {
    {kOkItem, 1, 0, 0, 0},        {kCancelItem, 1, 0, 0, 0},
    {kBrowseItem, 1, 0, 0, 0},    {kApplyItem, 1, 0, 0, 0},
    {kHelpButton, 1, 1, 0, 0},    {kSeparatorItem, 1, 0, 0, 1},
    {kCaptionItem, 0, 0, 1, 0},   {kFileItem, 0, 0, 1, 0},
    {kPathItem, 0, 0, 1, 0},      {kIconPlaceItem, 0, 0, 1, 0},
    {kValueItem, 0, 0, 1, 0},     {kListItem, 0, 0, 1, 1},
    {kDirectionItem, 1, 0, 0, 0}, {int(MediaColumn::FileName), 0, 0, 1, 0},
};

}  // namespace

bool BrowserDialog::onFill() {
    setWindowIcon(dialog(), "app/courseloom");
    list_ = dlgItem(dialog(), kListItem);
    wlistAttach(list_, kRowHeight, *this);
    for (const int radio : {kLiteralItem, kExpressionItem})
        subclassWindow(dlgItem(dialog(), radio), [this](const Message& message, const WindowProc& next) {
            return radioPress(message, next);
        });
    cancelWatch_.emplace(dialog(), kCancelItem);
    okWatch_.emplace(dialog(), kOkItem);
    rows_ = mediaRowsOf(icon());
    addIconObserver(*this);
    const int32_t seconds = readSettingInt(kUrlSection, kTimeoutKey, kDefaultTimeoutSeconds);
    // Writing the value back puts the default into the settings when there was none, where it can
    // be found and changed.
    static_cast<void>(writeSettingInt(kUrlSection, kTimeoutKey, seconds));
    timeoutMs_ = mediaProbeTimeoutMs(seconds);
    bmpbutSetArt(dlgItem(dialog(), kDirectionItem), "buttons/sort_ascending");
    const bool isCourse = icon() == topIcon(icon().file());
    dlgSetItemText(dialog(), kCaptionItem,
                   std::string(kCaptionText) +
                       (isCourse ? courseTitle() : fileDisplayName(fileFindIndex(icon().file()))));
    // The list holds indexes into `rows_`, so sorting can reorder its entries while `rows_` stays
    // as it is.
    for (size_t index = 0; index < rows_.size(); ++index) wlistAdd(list_, {.value = uint32_t(index)}, false);
    sortRows();
    verifyTask_ =
        taskAdd({.callback = [this](TimerTask&) { return verifyNext(); }, .interval = kVerifyIntervalMs});
    if (!rows_.empty()) wlistSelect(list_, kFirstPosition, true);
    fillFields();
    dlgSetFocusItem(dialog(), kFileItem);
    // Both sizes are taken before a remembered placement is applied. The opening size is thus the
    // layout's own, and `onResize` has a base from which to measure the change.
    openedSize_ = windowRect(dialog()).size();
    client_ = clientRect(dialog()).size();
    dlgApplyPlacement(dialog());
    return true;
}

void BrowserDialog::onCommand(const DlgCommand& command) {
    const int item = command.item;
    // The cell editor ends before anything else is done; when it cannot, it keeps the focus.
    const bool acts = command.kind == DlgCommandKind::Clicked || command.kind == DlgCommandKind::GotFocus;
    // Cancel is let through because it discards the cell's text, so a text that cannot be applied
    // must not block it.
    if (acts && item != kCancelItem && !endCellEditor()) return refocusCellEditor();
    if (command.clicked(kHelpButton)) return helpForWindow(dialog());
    if (command.clicked(kBrowseItem)) return browse();
    // The ids of the column headings are the MediaColumn values themselves, so the item number
    // serves directly as the sort column.
    if (item >= int(MediaColumn::Link) && item <= int(MediaColumn::FileName) &&
        command.kind == DlgCommandKind::Clicked) {
        // Only the column changes; the descending bit is carried over, and the direction button
        // below flips that bit alone.
        sortKey_ = uint16_t(item) | (sortKey_ & kDescending);
        return sortRows();
    }
    if (item == kDirectionItem && command.kind == DlgCommandKind::Clicked) {
        sortKey_ ^= kDescending;
        bmpbutSetArt(dlgItem(dialog(), kDirectionItem),
                     sortKey_ & kDescending ? "buttons/sort_descending" : "buttons/sort_ascending");
        return sortRows();
    }
    if (command.clicked(kLiteralItem) || command.clicked(kExpressionItem)) return chooseMode(item);
    // While the program itself fills the fields, `filling_` keeps their change notices from being
    // taken for typing.
    if ((item == kFileItem || item == kPathItem) && !filling_) {
        if (command.kind == DlgCommandKind::Changed) pending_ = true;
        if (command.kind == DlgCommandKind::Changed && item == kFileItem && !literal_) showTypedValue();
        // The focus leaves a field before the click of the button that takes it arrives, so the
        // watches are asked whether OK or Cancel is being held down.
        if (command.kind == DlgCommandKind::LostFocus) lastField_ = item;
        // Cancel puts everything back, so leaving a field for it applies nothing; OK applies by itself.
        if (command.kind == DlgCommandKind::LostFocus && pending_ && !cancelWatch_->held() &&
            !okWatch_->held() && !dlgIsCancelling(dialog()))
            static_cast<void>(apply());
        return;
    }
    DlgHandler::onCommand(command);
}

// OK ends the cell editor first, then applies the fields if something is pending. A failure in
// either returns false; with nothing pending the fields are not applied again.
bool BrowserDialog::onValidate(const DlgCommand& command) {
    if (command.item != kOkItem) return true;
    if (!endCellEditor()) {
        refocusCellEditor();
        return false;
    }
    return !pending_ || apply();
}

void BrowserDialog::onCancel() {
    closeCellEditor();
    // Cleared so that a field losing the focus from here on applies nothing.
    pending_ = false;
    for (MediaRow& row : rows_) {
        if (!row.saved) continue;
        // Each apply entered its references at once; those of the link put back take their place.
        const ReferenceUpdate references(row.icon);
        putBack(row.icon, row.tag, row.savedCode);
        putBack(row.icon, dependencyTagOf(row.tag), row.savedDependencies);
        // The row now counts as untouched, so `onClosing` passes no change on for it.
        row.saved = false;
        // Told last, once both the link and its dependencies are back in place.
        if (ContentObject* content = exFindContent(row.icon)) content->mediaChanged();
    }
}

void BrowserDialog::onClosing(int) {
    removeIconObserver(*this);
    // The task's callback holds a pointer to this dialog, so it must not outlive it.
    taskRemove(std::exchange(verifyTask_, TaskId::None));
    cancelWatch_.reset();
    okWatch_.reset();
    // The editor is a child of the list, so it goes before the list is detached.
    closeCellEditor();
    wlistDetach(list_);
    for (const MediaRow& row : rows_) {
        if (!row.saved) continue;
        iconChanged(row.icon);
        bkrefUpdate(row.icon, row.references);
        // A movie whose file is found again, or lost, is no longer drawn as it was.
        mapRedrawIcon(row.icon);
    }
    // A maximised size is not stored, which leaves the earlier remembered placement in force.
    if (!isWindowMaximized(dialog())) dlgRememberPlacement(dialog());
}

void BrowserDialog::iconDeleting(IconId icon) {
    bool removed = false;
    // Goes backwards because deleting an entry moves the later ones up: after position 3 goes, the
    // old 4 becomes 3, and it has already been looked at. The loop does not stop at the first
    // match, as an icon may have several rows.
    for (int index = wlistCount(list_); index >= kFirstPosition; --index) {
        const std::optional<ListWindowRow> listed = wlistGetRow(list_, index);
        if (!listed || rows_[listed->value].icon != icon) continue;
        if (isWindow(cell_.edit) && cell_.row == listed->value) closeCellEditor();
        // Emptied rather than erased, since erasing would shift the indexes that the other list
        // entries hold.
        rows_[listed->value] = {};
        wlistDelete(list_, index);
        removed = true;
    }
    if (!removed) return;
    nextToVerify_ = 0;
    fillFields();
}

DlgEditMenuState BrowserDialog::editMenuState() {
    if (!listFocused()) return DlgHandler::editMenuState();
    DlgEditMenuState state;
    // Rows of deleted icons have left the list, though their places are kept.
    if (wlistCount(list_) == 0) return state;
    state.allow(EditAction::SelectAll);
    // Without an open cell editor there is no text to act on, so Select All is the only command
    // offered.
    if (!isWindow(cell_.edit)) return state;
    for (const EditAction action : {EditAction::Cut, EditAction::Copy, EditAction::Paste})
        state.allow(action);
    state.allow(EditAction::Undo, isEditModified(cell_.edit));
    state.allow(EditAction::Clear, canDoEditAction(cell_.edit, EditAction::Clear));
    return state;
}

void BrowserDialog::onEditCommand(EditAction action) {
    if (!listFocused()) return DlgHandler::onEditCommand(action);
    if (action != EditAction::SelectAll) {
        if (isWindow(cell_.edit)) doEditAction(cell_.edit, action);
        return;
    }
    // The cell's text is applied before the selection grows, because it is meant for the one row
    // being edited. If that fails, the selection stays as it is.
    if (!endCellEditor()) return refocusCellEditor();
    wlistSelectAll(list_, true);
    fillFields();
}

bool BrowserDialog::listFocused() const {
    const Window focus = focusWindow();
    // The test for a focus window matters: with no editor open and nothing focused, two null
    // windows would compare equal.
    return focus == list_ || (focus && focus == cell_.edit);
}

void BrowserDialog::onSizeLimits(SizeLimits& limits) {
    // Until `onFill` has recorded the size, the limits keep the minimum they came with.
    if (!openedSize_.empty()) limits.minimumSize = openedSize_;
    // Widened by the frame, so that a maximised dialog's border falls outside the workspace. With
    // a left edge at 0 and a frame of 4, the corner lies at -4.
    const Rect workspace = wndWorkspaceRect().inflated(wndFrameInsets(dialog()).left);
    limits.maximizedSize = workspace.size();
    limits.maximizedCorner = workspace.topLeft();
}

void BrowserDialog::onResize(Size client, bool) {
    // Sizes that arrive before `onFill` has stored a base are ignored, as there is nothing to
    // measure against.
    if (client_.empty()) return;
    const Size change{client.width - client_.width, client.height - client_.height};
    // Each change is measured from the last size handled, so the items move step by step from
    // where they are now.
    client_ = client;
    for (const Follow& follow : kFollows) {
        Rect rect = dlgGetItemRect(dialog(), follow.item);
        rect = rect.moved({follow.right * change.width, follow.down * change.height});
        rect.right += follow.wider * change.width;
        rect.bottom += follow.taller * change.height;
        dlgMoveItem(dialog(), follow.item, rect);
    }
    placeCellEditor();
    invalidateWindow(dialog());
}

std::optional<Answer> BrowserDialog::onMessage(const Message& message) {
    if (message.id != Msg::Paint) return std::nullopt;
    const PaintScope paint(dialog());
    frameRect(paint.dc(), dlgGetItemRect(dialog(), kListItem).inflated(1, 1),
              systemColor(SystemColor::ButtonShadow));
    return 0;
}

}  // namespace media_browser

void mediaBrowserRegister() { dlgSetHandler<media_browser::BrowserDialog>(DialogId::MediaBrowser); }

void mediaBrowserOpen(IconId root) {
    // The rows are collected here just to see whether there are any; the dialog gets the root icon
    // and collects its own.
    if (mediaRowsOf(root).empty()) {
        alertShow(Alert::NoExternalMedia);
        return;
    }
    dlgOpenModeless(DialogId::MediaBrowser, {.userValue = root.bits()});
}

}  // namespace loom
