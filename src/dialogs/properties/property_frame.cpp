/*
 * Gives the property dialogs their common frame in two layers: the lower one handles title,
 * placement and picture, the upper one adds the facts about the icon and its symbol. Filling,
 * closing and drawing pass from the upper layer to the lower, and the first two go on to
 * `IconDialog`. Owner-drawn pictures first get a well, whose inner rectangle is then the space to
 * draw in. The free functions serve dialogs that need only one of these parts.
 */
#include "dialogs/properties/property_frame.h"

#include "core/text/format.h"
#include "core/text/string_table.h"
#include "graphics/ui_fonts.h"
#include "mapwin/library/library_window.h"
#include "mapwin/map/icon_picture.h"
#include "mapwin/map/painting.h"
#include "mapwin/map/place.h"
#include "mapwin/map/preview.h"
#include "platform/controls/control.h"
#include "platform/drawing/shapes.h"
#include "platform/drawing/system_colors.h"
#include "storage/icons/icon_copy.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "storage/libraries/link_resolve.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialog_placement.h"
#include "toolkit/dialog/frames_3d.h"
#include "toolkit/settings/date_text.h"

namespace loom {
namespace {

enum Item { kIdItem = 9, kSizeItem = 11, kModifiedItem = 13, kNamedItem = 15, kIconItem = 16 };
// Numbered in sequence from 6720, so `kLibraryText` is 6724; a name put in between shifts all
// those after it.
enum Text { kBytesText = 6720, kYesText, kNoText, kLinkedText, kLibraryText };

constexpr int kWellMargin = 2;

}  // namespace

bool PropertyFrame::onFill() {
    dlgSetItemFont(dialog(), kTitleItem, uiFontHandle(UiFont::Large));
    if (!IconDialog::onFill()) return false;
    dlgApplyPlacement(dialog());
    // Comes after the base has loaded the items, since loading leaves the caret at the end of the
    // title. With the whole title selected, typing replaces it.
    dlgSetFocusItem(dialog(), kTitleItem);
    dlgSelectText(dialog(), kTitleItem);
    return true;
}

void PropertyFrame::onClosing(int item) {
    dlgRememberPlacement(dialog());
    IconDialog::onClosing(item);
}

void PropertyFrame::onDrawItem(const DlgDrawing& drawing) {
    // The well is an argument, so it is framed and filled before `drawPicture` runs and cannot
    // cover the picture.
    if (drawing.item == kPictureItem) drawPicture(drawing.dc, drawPictureWell(drawing));
}

void PropertyFrame::repaintPicture() { dlgInvalidateItem(dialog(), kPictureItem); }

void IconPropertyDialog::repaintIcon() { dlgInvalidateItem(dialog(), kIconItem); }

bool IconPropertyDialog::onFill() {
    const IconFacts facts = iconFacts(icon());
    dlgSetItemText(dialog(), kIdItem, facts.id);
    dlgSetItemText(dialog(), kSizeItem, facts.size);
    dlgSetItemText(dialog(), kModifiedItem, facts.modified);
    dlgSetItemText(dialog(), kNamedItem, facts.namedInExpression);
    return PropertyFrame::onFill();
}

void IconPropertyDialog::onFilled() {
    // The two texts add up: a linked icon in a library gets both, the link's first.
    if (iconLinkIndex(icon())) setWindowText(dialog(), windowText(dialog()) + strLoadText(kLinkedText));
    if (iconIsInLibrary(icon())) setWindowText(dialog(), windowText(dialog()) + strLoadText(kLibraryText));
}

void IconPropertyDialog::onClosing(int item) {
    // The base goes first, so that after Cancel the windows are refreshed from the restored icon.
    // The icon may also have been deleted while the dialog was open, hence the test before
    // anything touches it.
    PropertyFrame::onClosing(item);
    if (!iconIsValid(icon())) return;
    refreshIconWindows(icon());
    if (!wasCancelled() && iconIsInLibrary(icon())) libWindowShowIcon(icon());
}

void IconPropertyDialog::onDrawItem(const DlgDrawing& drawing) {
    if (drawing.item != kIconItem) return PropertyFrame::onDrawItem(drawing);
    mapDrawIconCentered(drawing.dc, icon(), false,
                        drawPictureWell(drawing, systemColor(SystemColor::Window)).center());
}

// A modification time of 0 gives an empty date.
IconFacts iconFacts(IconId icon) {
    const Seconds modified = iconModifiedTime(icon);
    return {std::to_string(icon.bits()), fmtPrintf(strLoadText(kBytesText), iconSizeEstimate(icon)),
            modified ? formatShortDate(modified) : "",
            strLoadText(iconGetInfo(icon, sel::kNamedInExpression) ? kYesText : kNoText)};
}

Rect drawPictureWell(const DlgDrawing& drawing, Color fill) {
    // Doubled, so that its lower and right edges show against a white fill and a light dialog.
    fillRect(drawing.dc, drawing.rect.inflated(-1), nearestColor(drawing.dc, fill));
    draw3DFrame(drawing.dc, drawing.rect, {.doubled = true});
    // The margin comes off each side: a control of 40 by 30 leaves 36 by 26 for the picture.
    return drawing.rect.inflated(-kWellMargin);
}

// The type is tested on the icon itself, but the preview is painted from the icon that
// `libResolveIcon` gives for it.
bool drawDisplayPreview(Dc dc, IconId icon, const Rect& rect) {
    const IconType type = iconType(icon);
    if (type != IconType::Display && type != IconType::Interaction) return false;
    mapPreviewPaint(dc, libResolveIcon(icon), rect);
    return true;
}

bool drawSwatchFocus(Window dialog, const DlgDrawing& drawing, bool focused,
                     std::span<const SwatchLabel> swatches) {
    for (const SwatchLabel& swatch : swatches) {
        if (drawing.item != swatch.swatch) continue;
        // The label draws it, since the tab control's page lies over the dialog around it.
        setLabelFocusFrame(dlgItem(dialog, swatch.label), focused);
        return true;
    }
    return false;
}

void drawBranchPicture(Dc dc, IconId icon, const Rect& rect) {
    constexpr Point kCenterOfPicture{19, 17};
    // Drawing starts from a corner, so the centre is subtracted: for a rectangle centred on (50,
    // 40) the picture is placed at (31, 23).
    mapDrawIconWithBranch(dc, icon, rect.center() - kCenterOfPicture);
}

void refreshIconWindows(IconId icon) {
    // An icon in a library is finished with this redraw; the title windows and the map are
    // refreshed only for the others.
    if (iconIsInLibrary(icon)) return mapRedrawIcon(icon);
    titleRefreshWindows(icon);
    mapInvalidateIcon(icon);
}

}  // namespace loom
