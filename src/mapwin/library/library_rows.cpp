/*
 * Lays out, draws, names and orders the rows of a library window. The geometry comes from one
 * table of column edges and the height of the label font, and drawing and hit testing both go
 * through the same field rectangles, so what is shown and what is clicked agree. The text of a
 * field likewise serves drawing and, for the columns without a comparison of their own, sorting.
 * Nothing here keeps state: the caller passes the layout, the icon and the row's corner.
 */
#include "mapwin/library/library_rows.h"

#include <algorithm>

#include "core/text/string_table.h"
#include "core/text/strings.h"
#include "graphics/ui_fonts.h"
#include "mapwin/map/icon_picture.h"
#include "mapwin/map/selection.h"
#include "platform/drawing/system_colors.h"
#include "platform/drawing/text.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "storage/icons/selectors.h"
#include "storage/libraries/link_names.h"
#include "toolkit/settings/date_text.h"

namespace loom {
namespace {

using enum LibraryField;

constexpr int kFirstCaptionText = 7101;
constexpr int kFirstColorText = 7110;  ///< The names of the colours, by `IconColor`.

/// The left edges of the columns, and the right edge of the last.
constexpr int kColumnEdges[] = {0, 34, 74, 144, 284, 360, 490};
constexpr int kColumnGap = 4;
constexpr int kTextInset = 2;
constexpr int kPictureHeight = 25;
constexpr int kRowMargin = 4;
constexpr int kHeaderMargin = 6;
/// Begins the full view's second line, beneath the colour, also for an icon without a description.
constexpr std::string_view kDescriptionLead = "> ";

int lineHeight() { return uiFontGet(UiFont::Label).height; }

// Below zero, zero or above zero, as `a` comes before, with or after `b`. Dates compare by the
// stored time, not by the text shown, while colours compare by their names.
int compareBy(LibraryField column, IconId a, IconId b) {
    // The difference of two truth values gives -1, 0 or 1 without subtracting the values
    // themselves: 3 and 7 give 0 - 1 = -1.
    const auto order = [](auto first, auto second) { return (first > second) - (first < second); };
    switch (column) {
    case Link: return order(iconGetInfo(a, sel::kLinkedMark), iconGetInfo(b, sel::kLinkedMark));
    case Icon: return order(iconType(a), iconType(b));
    case Date: return order(iconModifiedTime(a), iconModifiedTime(b));
    default: return strCompareNoCase(libFieldText(a, column), libFieldText(b, column));
    }
}

}  // namespace

int LibWindowLayout::countHeight() { return lineHeight() + kHeaderMargin; }
// Two bands of equal height lie above the list.
int LibWindowLayout::listTop() { return 2 * countHeight(); }
// Fields count from 1, so a column lies between the edges numbered one less and the same: Title is
// 4 and runs from 144 to 284. Description is no column, and its number would reach past the table.
int LibWindowLayout::columnLeft(LibraryField column) { return kColumnEdges[raw(column) - 1]; }
int LibWindowLayout::columnRight(LibraryField column) { return kColumnEdges[raw(column)]; }

int LibWindowLayout::rowHeight() const {
    // With a label height of 16 a compact row is max(16, 25) + 4 = 29 high, and a full one 2 * (16
    // + 4) = 40.
    return compact ? std::max(lineHeight(), kPictureHeight) + kRowMargin : 2 * (lineHeight() + kRowMargin);
}

Rect LibWindowLayout::fieldRect(LibraryField field) const {
    // Compact rows centre their one line beside the picture; full rows begin it at the margin.
    const int top = compact ? (rowHeight() - lineHeight()) / 2 : kRowMargin;
    if (field == Description) {
        // The field begins behind the lead text, so that it covers the description alone.
        const int left =
            columnLeft(LibraryField::Color) + kTextInset + uiFontTextWidth(UiFont::Label, kDescriptionLead);
        return compact ? Rect()
                       : Rect{left, top + lineHeight(), columnRight(LinkName), top + 2 * lineHeight()};
    }
    if (field == Link || field == Icon) return {columnLeft(field), 0, columnRight(field), rowHeight()};
    return {columnLeft(field) + kTextInset, top, columnRight(field) - kColumnGap, top + lineHeight()};
}

std::optional<LibraryField> LibWindowLayout::fieldAt(Point inRow) const {
    // A point in the gap between two text columns, or above their line, belongs to no column:
    // Title's text takes 146 to 280, so 282 misses it.
    for (const LibraryField column : kLibraryColumns) {
        if (fieldRect(column).contains(inRow)) return column;
    }
    return fieldRect(Description).contains(inRow) ? std::optional(Description) : std::nullopt;
}

const std::string& libColumnCaption(LibraryField column) {
    return strLoadText(kFirstCaptionText, raw(column) - 1);
}

std::string libFieldText(IconId icon, LibraryField field) {
    switch (field) {
    case LibraryField::Color: return strLoadText(kFirstColorText, raw(iconGetInfo(icon, sel::kIconColor)));
    case Title: return titleGet(icon);
    // A time of zero counts as no date and shows nothing.
    case Date: return iconModifiedTime(icon) != 0 ? formatShortDate(iconModifiedTime(icon)) : "";
    case LinkName: return iconGetLinkName(icon);
    case Description: return iconGetDescription(icon);
    default: return {};
    }
}

std::string libNameInAlert(std::string_view name) {
    constexpr size_t kLongest = 20;
    // Names of up to 20 bytes come back unchanged; longer ones are cut and end in three dots.
    return name.size() > kLongest ? strCopyN(name, kLongest + 1) + "..." : std::string(name);
}

void libWindowDrawRow(Dc dc, IconId icon, const LibWindowLayout& layout, Point corner) {
    const auto rectOf = [&](LibraryField field) { return layout.fieldRect(field).moved(corner); };
    if (iconGetInfo(icon, sel::kLinkedMark)) drawGlyphCentered(dc, Glyph::LinkedMark, rectOf(Link));
    mapDrawIconCentered(dc, icon, mapIsSelected(icon), rectOf(Icon).center());

    const DcSaver saved(dc);
    setFont(dc, uiFontHandle(UiFont::Label));
    setBackgroundMode(dc, BackgroundMode::Transparent);
    setTextAnchor(dc, TextAnchorX::Left, TextAnchorY::Top);
    setTextColor(dc, systemColor(SystemColor::WindowText));
    for (const LibraryField column : {LibraryField::Color, Title, Date, LinkName})
        drawText(dc, rectOf(column), libFieldText(icon, column), {.ellipsis = true});
    if (layout.compact) return;
    Rect line = rectOf(Description);
    // Drawing starts further left than the field does, to make room for the lead text.
    line.left = rectOf(LibraryField::Color).left;
    drawText(dc, line, std::string(kDescriptionLead) + libFieldText(icon, Description), {.ellipsis = true});
}

bool libRowPrecedes(IconId a, IconId b, LibraryField column) {
    // Ties in the chosen column fall to the title, the type and the link name, and in the end to
    // the icon's id. Meeting the chosen column twice does no harm, as it ties again.
    for (const LibraryField field : {column, Title, Icon, LinkName}) {
        if (const int order = compareBy(field, a, b)) return order < 0;
    }
    return a < b;
}

}  // namespace loom
