/*
 * Fills, reads and draws list boxes whose entries are indexes into the knowledge-object bank.
 * Filling stores each index as the entry's data, and selection and drawing turn that data back
 * into a bank entry. Both check the index against the bank's present size, since nothing but the
 * number ties an entry to its object.
 */
#include "dialogs/knowledge/ko_lists.h"

#include <algorithm>

#include "graphics/glyphs/glyphs.h"
#include "graphics/ui_fonts.h"
#include "mapwin/map/icon_picture.h"
#include "platform/drawing/shapes.h"
#include "platform/drawing/system_colors.h"
#include "platform/drawing/text.h"
#include "toolkit/dialog/dialog_lists.h"

namespace loom {
namespace {

constexpr int kSmallestEntry = 29;
constexpr int kEntryPadding = 2;
constexpr int kPictureLeft = 4;
constexpr int kPictureWidth = 28;
constexpr int kTextLeft = 42;

}  // namespace

bool koListFill(Window dialog, int item, const std::vector<size_t>& objects) {
    dlgListReset(dialog, item);
    for (const size_t object : objects) dlgListAdd(dialog, item, koBank()[object].name, ListData(object));
    if (objects.empty()) return false;
    dlgListSetCurSel(dialog, item, 1);
    return true;
}

const KoEntry* koListSelected(Window dialog, int item) {
    // Positions count from 1, so zero or less means that nothing is selected.
    if (dlgListCurSel(dialog, item) <= 0) return nullptr;
    const auto index = size_t(dlgListSelectedData(dialog, item));
    return index < koBank().size() ? &koBank()[index] : nullptr;
}

// The tallest of the three heights decides, so neither label font is cut off. With fonts 13 and 31
// high the result is 31 + 2 = 33; with 13 and 16 the minimum of 29 gives 31.
int koListEntryHeight() {
    return std::max(
               {kSmallestEntry, uiFontGet(UiFont::Label).height, uiFontGet(UiFont::LinkedLabel).height}) +
           kEntryPadding;
}

void koListDrawEntry(const DlgDrawing& drawing, bool enabled) {
    const Dc dc = drawing.dc;
    // The background comes first, so an entry whose index is out of range still clears its
    // rectangle.
    fillRect(dc, drawing.rect, systemColor(drawing.selected ? SystemColor::Highlight : SystemColor::Window));
    const auto index = size_t(drawing.data);
    if (index >= koBank().size()) return;
    const KoEntry& entry = koBank()[index];
    const Rect picture{drawing.rect.left + kPictureLeft, drawing.rect.top,
                       drawing.rect.left + kPictureLeft + kPictureWidth, drawing.rect.bottom};
    drawGlyphCentered(dc, koEntryPicture(entry), picture, koEntryLook(entry));
    const SystemColor ink = !enabled           ? SystemColor::GrayText
                            : drawing.selected ? SystemColor::HighlightText
                                               : SystemColor::WindowText;
    setTextColor(dc, systemColor(ink));
    setBackgroundMode(dc, BackgroundMode::Transparent);
    // Like the title of an icon linked to a library, the name of an entry reached through a shortcut.
    uiFontSelect(dc, !entry.shortcut.empty() ? UiFont::LinkedLabel : UiFont::Label);
    drawText(dc, {drawing.rect.left + kTextLeft, drawing.rect.top, drawing.rect.right, drawing.rect.bottom},
             entry.name, {.alignY = AlignY::Center, .ellipsis = true});
}

// Half-open: x from 4 to 31 counts, 32 does not.
bool koListInPictureColumn(Point inList) {
    return inList.x >= kPictureLeft && inList.x < kPictureLeft + kPictureWidth;
}

}  // namespace loom
