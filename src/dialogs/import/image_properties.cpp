/*
 * Edits the live image behind a property dialog: onFill takes a snapshot and fills the items,
 * onCommand passes edits to their setters, and onClosing decides what stays. After OK, recordUndo
 * settles how the snapshot can be reached again; otherwise the snapshot itself is restored. The
 * flags pendingEdit_, replaced_ and restored_ carry what happened in between to the closing steps.
 */
#include "dialogs/import/image_properties.h"

#include "core/files/file_ref_disk.h"
#include "dialogs/import/image_properties_dialog.h"
#include "dialogs/properties/item_table.h"
#include "dialogs/properties/property_frame.h"
#include "displayedit/objects/editor_undo.h"
#include "displayedit/palettes/toolbox.h"
#include "displayedit/session/session.h"
#include "platform/drawing/file_icon.h"
#include "storage/icons/icon_titles.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialog_lists.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/help/help_pages.h"

namespace loom {
namespace image_properties {

bool ImagePropertiesDialog::onFill() {
    okWatch_.emplace(dialog(), kOkItem);
    cancelWatch_.emplace(dialog(), kCancelItem);
    // Must precede every edit, since both cancelling and undoing lead back to this state.
    snapshot_ = image_.snapshot();
    setUserValue(image_.icon().bits());
    dlgSetItemText(dialog(), kTitleItem, titleGet(image_.icon()));
    dlgEnableItem(dialog(), kTitleItem, false);
    dlgListSelectData(dialog(), kModeItem, raw(image_.style().mode));
    fillFileFields();
    fillInformation();
    const std::optional<MediaElement> element = image_.element();
    // An image without a media element shows Scaled, and the list is then disabled.
    dlgListSelectData(dialog(), kDisplayItem, raw(element ? element->fit : MediaFit::Scaled));
    dlgEnableItem(dialog(), kDisplayItem, image_.hasElement());
    showItemsForFit();
    fillLayout();
    watchGridPresses();
    dlgSetFocusItem(dialog(), kImportItem);
    return true;
}

void ImagePropertiesDialog::onCommand(const DlgCommand& command) {
    if (command.clicked(kHelpItem)) return helpForWindow(dialog());
    if (command.item == kFileItem) fileCommand(command);
    if (command.kind == DlgCommandKind::Changed) pendingEdit_ = true;
    // A field that gains focus starts without a pending edit, so the flag speaks only of changes
    // made since then.
    if (command.kind == DlgCommandKind::GotFocus) pendingEdit_ = false;
    if (command.kind == DlgCommandKind::LostFocus) return onLostFocus(command.item);
    if (command.changed(kDisplayItem)) return setFit();
    if (command.changed(kModeItem)) return setMode();
    if (command.clicked(kForegroundItem) || command.clicked(kBackgroundItem))
        return chooseColor(command.item);
    if (command.clicked(kPlacementItem)) return setPlacement();
    if (command.clicked(kImportItem)) return importPicture();
    if (command.clicked(kOkItem)) {
        // A file expression that does not compile keeps the dialog open to be mended, each time.
        if (file_.typed() && !applyFileField()) return;
        // OK can arrive while the edited field still has the focus, so its value is applied here
        // as if the focus had left it.
        if (pendingEdit_) onLostFocus(dlgFocusItemId(dialog()));
    }
    DlgHandler::onCommand(command);
}

void ImagePropertiesDialog::onDrawItem(const DlgDrawing& drawing) {
    switch (drawing.item) {
    case kForegroundItem: drawPictureWell(drawing, image_.style().fillColor); return;
    case kBackgroundItem: drawPictureWell(drawing, image_.style().fillBackground); return;
    case kPlacementItem: drawGrid(drawing); return;
    case kPictureItem: drawLinkedFileKind(drawing.dc, drawPictureWell(drawing)); return;
    default: return;
    }
}

void ImagePropertiesDialog::onDrawItemFocus(const DlgDrawing& drawing, bool focused) {
    constexpr SwatchLabel kSwatches[] = {{kForegroundItem, kForegroundLabel},
                                         {kBackgroundItem, kBackgroundLabel}};
    if (!drawSwatchFocus(dialog(), drawing, focused, kSwatches))
        DlgHandler::onDrawItemFocus(drawing, focused);
}

void ImagePropertiesDialog::onCancel() {
    image_.restore(snapshot_);
    // Tells onClosing that the snapshot is already back, so it is not restored a second time.
    restored_ = true;
}

void ImagePropertiesDialog::onClosing(int item) {
    okWatch_.reset();
    cancelWatch_.reset();
    if (item == kOkItem) {
        // A new picture file leaves the media of the opening to nothing but a Cancel.
        if (replaced_) image_.dropMediaOf(snapshot_);
        recordUndo();
        dispEditSetDirty();
        tbRequestRefresh();
    } else if (!restored_) {
        // Covers a closing that came neither from OK nor through onCancel.
        image_.restore(snapshot_);
    }
}

void ImagePropertiesDialog::drawLinkedFileKind(Dc dc, const Rect& inside) const {
    const std::optional<MediaElement> element = image_.element();
    if (!element || !element->isLinked() || !element->ref()) return;
    if (const std::optional<FileRef> file = element->ref()->file())
        drawFileTypeIcon(dc, fileRefGetHostPath(*file), inside);
}

void ImagePropertiesDialog::recordUndo() {
    // If the insertion was generation 7 and the generation is still 7, the step is left alone; at
    // 8 the edits go on to be recorded separately.
    if (insertion_ && *insertion_ == tbUndoGeneration()) return;
    tbUndoCloseStep();
    // onClosing has already dropped the snapshot's media, so no undo step may lead back to it.
    if (replaced_) return tbUndoForget();
    tbUndoAdd(undoTo(image_, snapshot_));
    // Closing the step on both sides keeps this change apart from the edits before and after it.
    tbUndoCloseStep();
}

std::function<void()> ImagePropertiesDialog::undoTo(const EditedImage& image,
                                                    const EditedImage::Snapshot& former) {
    // Both values are captured by copy because the step can outlive the dialog and its members.
    return [image, former] {
        EditedImage undone = image;
        // The present state is captured before it is overwritten. If the dialog changed A to B,
        // the first undo registers a return to B and restores A; running that one registers A and
        // restores B.
        tbUndoAdd(undoTo(undone, undone.snapshot()));
        undone.restore(former);
    };
}

}  // namespace image_properties

bool imagePropertiesOpen(bool justInserted) {
    std::optional<EditedImage> image = EditedImage::selected();
    if (!image) return false;
    dlgCloseByType(DialogId::ImageProperties);
    // Read before the image is moved into the dialog below, after which it must not be used.
    const uint32_t icon = image->icon().bits();
    // No value marks an image that was already there, and recordUndo then skips the comparison of
    // generations.
    const std::optional<uint32_t> insertion = justInserted ? std::optional(tbUndoGeneration()) : std::nullopt;
    return bool(dlgOpenModeless(
        DialogId::ImageProperties,
        std::make_shared<image_properties::ImagePropertiesDialog>(std::move(*image), insertion),
        {.userValue = icon}));
}

}  // namespace loom
