#include "dialogs/icon_row.h"

#include "graphics/ui_fonts.h"
#include "mapwin/map/icon_picture.h"
#include "platform/drawing/text.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"

namespace loom {

Rect iconRowPicture(const Rect& row) {
    constexpr int kPictureWidth = 32;
    return {row.left, row.top, row.left + kPictureWidth, row.bottom};
}

Rect iconRowTitle(const Rect& row) { return {iconRowPicture(row).right, row.top, row.right, row.bottom}; }

void drawIconRow(Dc dc, const Rect& row, IconId icon) {
    if (!iconIsValid(icon)) return;
    mapDrawIconCentered(dc, icon, false, iconRowPicture(row).center());
    uiFontSelect(dc, iconLinkIndex(icon) ? UiFont::LinkedLabel : UiFont::Label);
    drawText(dc, iconRowTitle(row), titleGetOrDefault(icon), {.alignY = AlignY::Center, .ellipsis = true});
}

}  // namespace loom
