/*
 * Draws the rows and labels in which dialogs show an icon with its title. The short forms of
 * drawIconRow split a row into picture and title and pass on to the last one, which does the
 * drawing. None of them sets a background or text colour, so an owner-drawn item calls
 * clearListRow or clearDrawnLabel first.
 */
#include "dialogs/icon_row.h"

#include "graphics/ui_fonts.h"
#include "mapwin/map/icon_picture.h"
#include "platform/drawing/shapes.h"
#include "platform/drawing/system_colors.h"
#include "platform/drawing/text.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"

namespace loom {

Rect iconRowPicture(const Rect& row) {
    constexpr int kPictureWidth = 32;
    return {row.left, row.top, row.left + kPictureWidth, row.bottom};
}

// Starts where the picture ends: a row from 0 to 200 has its title from 32 to 200.
Rect iconRowTitle(const Rect& row) { return {iconRowPicture(row).right, row.top, row.right, row.bottom}; }

void drawIconRow(Dc dc, const Rect& row, IconId icon) { drawIconRow(dc, row, icon, titleGetOrDefault(icon)); }

void drawIconRow(Dc dc, const Rect& row, IconId icon, std::string_view title) {
    drawIconRow(dc, iconRowPicture(row).center(), iconRowTitle(row), icon, title);
}

void drawIconRow(Dc dc, Point pictureCenter, const Rect& titleRect, IconId icon, std::string_view title) {
    // Comes before the calls that look the icon up by its id.
    if (!iconIsValid(icon)) return;
    mapDrawIconCentered(dc, icon, false, pictureCenter);
    uiFontSelect(dc, iconLinkIndex(icon) ? UiFont::LinkedLabel : UiFont::Label);
    drawText(dc, titleRect, title, {.alignY = AlignY::Center, .ellipsis = true});
}

void clearListRow(const DlgDrawing& row) {
    using enum SystemColor;
    fillRect(row.dc, row.rect, systemColor(row.selected ? Highlight : Window));
    setTextColor(row.dc, systemColor(row.selected ? HighlightText : WindowText));
}

// Has no highlighted form: the label always gets the colours of a button face.
void clearDrawnLabel(const DlgDrawing& label) {
    fillRect(label.dc, label.rect, systemColor(SystemColor::ButtonFace));
    setTextColor(label.dc, systemColor(SystemColor::ButtonText));
}

void drawRowText(Dc dc, const Rect& rect, std::string_view text) {
    uiFontSelect(dc, UiFont::Label);
    drawText(dc, rect, text, {.alignY = AlignY::Center, .ellipsis = true});
}

}  // namespace loom
