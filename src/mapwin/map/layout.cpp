/*
 * Computes where rows, pictures, titles and panes lie in a map window. layOutRows walks a list
 * once with the flowline at (0, 0), and that result is kept; mapRows copies it and shifts the copy
 * by the pane's corner and the scrolling. Lookups of single icons, title rectangles and the
 * content size all build on those shifted rows. Client size and scrolling come from the open
 * window, or from the print job while the map is printed.
 */
#include "mapwin/map/layout.h"

#include "mapwin/map/branch_columns.h"
#include "mapwin/map/icon_picture.h"
#include "mapwin/map/map_printing.h"
#include "mapwin/map/window_state.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_walk.h"
#include "storage/records/content_edits.h"

namespace loom {

using namespace flowline;

namespace {

constexpr int kBranchingTitleLimit = 124;
constexpr int kNoTitleLimit = 32000;
constexpr Size kDividerHandle{15, 6};
constexpr Size kContentMargin{8, 20};

// A scrolling list of titles needs just its narrowest width, however long the titles are.
// Otherwise the widest of the row's own title and the titles shown in its branch counts, with the
// margin added.
int rightEdgeOf(const MapRow& row) {
    const BranchColumns columns = mapBranchColumns(row, kNoTitleLimit);
    if (columns.scrolls()) return columns.titleList.left + kNarrowestScrollingList;
    int right = mapTitleRect(row).right;
    for (const BranchColumn& column : columns.shown)
        right = std::max(right, column.titleRow.left + kStatusMarkWidth + mapIconTitleWidth(column.icon));
    return right + kContentMargin.width;
}

/// A map's rows follow from its icons and the height of a title alone; where they lie in the window
/// follows from its scrolling and panes. A window asks for them many times for each change, and every
/// answer walks the whole list.
struct RowsQuestion {
    IconId map;
    ChildList list;
    // Part of the question because a change of label font moves the rows without any change to the
    // icons.
    int titleHeight;
    bool operator==(const RowsQuestion&) const = default;
};

struct {
    KeptAnswer<RowsQuestion, std::vector<MapRow>> rows;
    uint64_t layouts = 0;
} keptRows;

/// With the flowline starting at (0, 0).
std::vector<MapRow> layOutRows(IconId map, ChildList list, const BranchRow& branch) {
    Point cursor;
    std::vector<MapRow> rows;
    for (IconId icon : iconChildren(map, list)) {
        const bool branching = iconHasChildLists(icon);
        // With the smallest branch row, a branching icon after a row that ended at 100 stands at
        // 118 and its row ends at 160; the next row starts at 160.
        const Point at = cursor + Point{0, branching ? branch.gapAbove : kGapAbovePlainIcon};
        const int end = branching ? at.y + branch.height : mapPictureBottom(icon, at);
        // The braces are evaluated from left to right: the exchange hands the old cursor to
        // `start` and moves it to this row's end for the next icon.
        rows.push_back({icon, at, std::exchange(cursor.y, end), end});
    }
    return rows;
}

}  // namespace

// Enlarges the smallest row when the titles of a full branch do not fit. The room is 42 + 9 - 3 =
// 48 pixels; if the titles need 58, growth is 10 and 5 go above. The gap becomes 23, the height 47
// and the return line -14, so gap and height together grow from 60 to 70. An odd pixel goes below.
BranchRow flowline::branchRow() {
    constexpr BranchRow kSmallest{.gapAbove = 18, .height = 42, .returnLineDy = -9, .titleHeight = 0};
    constexpr int kListFrame = 3;
    const int titleHeight = uiFontGet(UiFont::Label).height;
    const int room = kSmallest.height - kSmallest.returnLineDy - kListFrame;
    const int growth = std::max(0, kBranchColumns * titleHeight - room);
    const int above = growth / 2;
    return {kSmallest.gapAbove + above, kSmallest.height + growth - above, kSmallest.returnLineDy - above,
            titleHeight};
}

Point mapScrollOffset(IconId map) {
    // A printed map is laid out from its very start, wherever its window is scrolled to.
    if (mapPrintedClientSize(map)) return {};
    const MapWindowState* state = mapWindowState(map);
    return state ? state->offset : Point();
}

// The entry pane stops a band's height above the divider and the exit pane begins at it. Any other
// list has the whole client area.
Rect mapListRect(IconId map, ChildList list) {
    Rect pane = Rect::at({}, mapClientSize(map));
    if (list == ChildList::Entry) pane.bottom = mapDivider(map) - kDividerBand;
    if (list == ChildList::Exit) pane.top = mapDivider(map);
    return pane;
}

ChildList mapListAt(IconId map, int y) {
    for (ChildList list : mapShownLists(map)) {
        // A height inside the divider's band is already past the entry pane's bottom, so it falls
        // to the list after it.
        if (y < mapListRect(map, list).bottom) return list;
    }
    return mapShownLists(map).back();
}

int mapDivider(IconId framework) {
    const int stored = ByteReader(iconPropView(framework, PropertyTag::FrameworkDivider)).i16();
    // Zero and negative values count as no divider set.
    return stored > 0 ? stored : kDividerDefault;
}

void mapSetDivider(IconId framework, int y) {
    ByteWriter stored;
    // The property holds 16 bits, so `y` must fit in them.
    stored.i16(int16_t(y));
    // Without room for it the divider merely stays where it is.
    (void)iconPropSet(framework, PropertyTag::FrameworkDivider, stored.view());
}

Rect mapDividerHandle(IconId framework) {
    const Rect exitPane = mapListRect(framework, ChildList::Exit);
    return Rect::at({exitPane.right - kDividerHandle.width, exitPane.top - kDividerBand - 1}, kDividerHandle);
}

Point mapFlowlineStart(IconId map, ChildList list) {
    return mapListRect(map, list).topLeft() + mapScrollOffset(map) + Point{kLineX, kLineTop};
}

std::vector<MapRow> mapRows(IconId map, ChildList list) {
    const BranchRow branch = branchRow();
    const std::vector<MapRow>& laidOut = keptRows.rows.get(RowsQuestion{map, list, branch.titleHeight}, [&] {
        ++keptRows.layouts;
        return layOutRows(map, list, branch);
    });
    // The kept rows must stay relative to (0, 0), since scrolling does not make them outdated; the
    // shift is therefore applied to a copy.
    std::vector<MapRow> rows = laidOut;
    const Point start = mapFlowlineStart(map, list);
    for (MapRow& row : rows) {
        row.at += start;
        row.start += start.y;
        row.end += start.y;
    }
    return rows;
}

uint64_t mapRowLayouts() { return keptRows.layouts; }

MapRow mapRowOf(IconId icon) {
    if (iconIsAttached(icon)) icon = iconParent(icon);
    for (const MapRow& row : mapRows(iconParent(icon), mapListOfIcon(icon))) {
        if (row.icon == icon) return row;
    }
    // A row with a null icon tells the caller that the icon was not found.
    return {};
}

std::optional<Point> mapIconPoint(IconId icon) {
    const MapRow row = mapRowOf(icon);
    // For an attached icon the row is its parent's, so the icons do not match and its point is
    // looked up among the columns shown in the branch.
    if (row.icon && row.icon == icon) return row.at;
    for (const BranchColumn& column : mapBranchColumns(row, kNoTitleLimit).shown) {
        if (column.icon == icon) return column.at;
    }
    return std::nullopt;
}

Rect mapPictureRect(IconId icon, Point at) {
    // The right edge is exclusive, so the extra pixel puts the flowline's column exactly in the
    // middle.
    return {at.x - kPictureHalfWidth, at.y, at.x + kPictureHalfWidth + 1,
            at.y + symdimGlyphHeight(mapIconPicture(icon))};
}

int mapPictureBottom(IconId icon, Point at) {
    const Glyph picture = mapIconPicture(icon);
    return at.y + symdimGlyphHeight(picture) - symdimGlyphOffsetY(picture);
}

UiFont mapTitleFont(IconId icon) { return iconLinkIndex(icon) ? UiFont::LinkedLabel : UiFont::Label; }

int mapIconTitleWidth(IconId icon) { return uiFontTextWidth(mapTitleFont(icon), titleGet(icon)); }

int mapTitleWidthLimit(IconId icon) {
    // Only a branching icon outside a library has its title cut, at 124 pixels.
    return iconHasChildLists(icon) && !iconIsInLibrary(icon) ? kBranchingTitleLimit : kNoTitleLimit;
}

Rect mapTitleRect(const MapRow& row) {
    const FontMetrics& font = uiFontGet(UiFont::Label);
    const int baseline = iconHasChildLists(row.icon) ? kBranchingTitleBaseline : kPlainTitleBaseline;
    // Turns the baseline into a top edge by taking off the ascent. The height is that of the plain
    // label font, for linked icons too.
    return Rect::at(row.at + Point{kTitleDx, baseline - font.ascent},
                    {std::min(mapIconTitleWidth(row.icon), mapTitleWidthLimit(row.icon)), font.height});
}

Size mapContentSize(IconId map) {
    const Point offset = mapScrollOffset(map);
    Size content;
    for (ChildList list : mapShownLists(map)) {
        const int belowPane = mapClientSize(map).height - mapListRect(map, list).bottom;
        for (const MapRow& row : mapRows(map, list)) {
            // Rows come with the scrolling in them. Taking the offset off undoes it: a right edge
            // at 250 with an offset of -100 means a width of 350.
            content.width = std::max(content.width, rightEdgeOf(row) - offset.x);
            // A pane that ends above the window's bottom needs a window taller by that difference.
            // With a client height of 240 and a pane ending at 100, an unscrolled row ending at
            // 130 asks for 130 + 20 + 140 = 290.
            content.height = std::max(content.height, row.end - offset.y + kContentMargin.height + belowPane);
        }
    }
    return content;
}

}  // namespace loom
