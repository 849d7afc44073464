/*
 * Draws the flowlines of a map, row by row in each list that it shows, and marks windows for
 * repainting when icons change. A paint fills the background, then clips to each pane in turn and
 * draws its level label, line, branches, pictures and titles; a Framework gets its divider last.
 * Screen and paper share this path: one state variable for all maps tells whether printing is on
 * and which icon is hidden, and the drawing helpers consult it. The invalidating functions only
 * ask for a repaint and note that a layout is out of date.
 */
#include "mapwin/map/painting.h"

#include "core/text/format.h"
#include "core/text/string_table.h"
#include "displayedit/palettes/toolbox.h"
#include "mapwin/library/library_window.h"
#include "mapwin/map/branch_lines.h"
#include "mapwin/map/branch_scroll_bar.h"
#include "mapwin/map/icon_picture.h"
#include "mapwin/map/map_windows.h"
#include "mapwin/map/mark_placement.h"
#include "mapwin/map/selection.h"
#include "mapwin/map/title_editor.h"
#include "mapwin/map/window_state.h"
#include "platform/drawing/shapes.h"
#include "platform/drawing/text.h"
#include "platform/windows/paint.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "storage/libraries/link_resolve.h"
#include "toolkit/printing/printing.h"

namespace loom {

using namespace flowline;

namespace {

constexpr int kLevelText = 7020;
constexpr int kEntryLevelText = 7021;
constexpr int kExitLevelText = 7022;

constexpr Point kLevelLabelMargin{14, 4};
constexpr int kLevelLabelMinX = 40;
constexpr int kLineEndAbovePaneBottom = 11;
constexpr int kShortestLastStretch = 5;
constexpr int kStatusMarkX = 12;

struct PaintingState {
    IconId hiddenIcon;
    /// On paper there is no selection, no title editor and no icon that is being dragged.
    bool printing = false;
};

PaintingState painting;

// On paper the hidden icon is drawn like the others, and nothing looks selected.
void paintPicture(Dc dc, IconId icon, Point at) {
    if (painting.printing) return (void)mapDrawIconPicture(dc, icon, false, at);
    if (icon != painting.hiddenIcon) mapDrawIconPicture(dc, icon, mapIsSelected(icon), at);
}

UiFont titleFont(IconId icon) {
    if (!painting.printing) return mapTitleFont(icon);
    return printFont(iconLinkIndex(icon) ? PrintRole::LinkedMapTitle : PrintRole::MapTitle);
}

// On screen the title being edited is left out, since the editor shows it; on paper it is drawn.
void paintTitle(Dc dc, IconId icon, const Rect& rect) {
    if (!painting.printing && icon == mapTitleEditIcon()) return;
    uiFontSelect(dc, titleFont(icon));
    drawText(dc, rect, titleGet(icon), {.ellipsis = true, .clipped = false});
}

void paintBrokenLink(Dc dc, IconId icon, const Rect& title) {
    if (libResolveIcon(icon)) return;
    symdimDrawGlyph(dc, Glyph::BrokenLink, {title.left, title.top + uiFontGet(UiFont::Label).ascent - 1});
}

void paintTitleRow(Dc dc, const BranchColumn& column) {
    const Rect& row = column.titleRow;
    paintBrokenLink(dc, column.icon, row.moved({kStatusMarkWidth / 2, 0}));
    if (iconIsResponse(column.icon)) {
        // The status is added to the first glyph's number, so the glyphs from NotJudged on must
        // keep the order of JudgeStatus. A status beyond Wrong is drawn as Wrong, which keeps the
        // sum within those glyphs.
        const JudgeStatus status = std::min(iconGetInfo(column.icon, sel::kJudgeStatus), JudgeStatus::Wrong);
        symdimDrawGlyph(dc, Glyph(raw(Glyph::NotJudged) + raw(status)),
                        {row.left + kStatusMarkX, row.center().y});
    }
    // The room for the mark is left free even without one, so that the titles of a branch line up.
    paintTitle(dc, column.icon, {row.left + kStatusMarkWidth, row.top, row.right, row.bottom});
}

/// Gives the height from which the flowline goes on, if it does.
std::optional<int> paintRow(Dc dc, const MapRow& row, const Rect& pane) {
    const BranchColumns columns = mapBranchColumns(row, pane.right);
    const BranchLines lines = mapLayoutBranch(row.icon, columns);
    if (!columns.shown.empty()) mapPaintBranchLines(dc, row, columns, lines);
    if (columns.scrolls() && painting.printing) {
        const Rect& list = columns.titleList;
        printFrameRect(dc, {list.left, list.top, list.right - 1, list.bottom - 1}, 1);
        mapPrintBranchScrollBar(dc, columns);
    } else if (columns.scrolls()) {
        frameRect(dc, columns.titleList, systemColor(SystemColor::WindowFrame));
        mapPaintBranchScrollBar(dc, columns);
    }
    // Pictures and titles come after the branch lines, so that they cover the lines where the two
    // meet.
    for (const BranchColumn& column : columns.shown) {
        paintPicture(dc, column.icon, column.at);
        paintTitleRow(dc, column);
    }
    paintPicture(dc, row.icon, row.at);
    paintBrokenLink(dc, row.icon, mapTitleRect(row));
    paintTitle(dc, row.icon, mapTitleRect(row));

    // Without a way onward the caller draws no line to the next row. Otherwise the line leaves
    // from the end of the whole row if the branch leads back to it, or from under the picture.
    if (lines.onward == BranchLines::Onward::Nowhere) return std::nullopt;
    return lines.onward == BranchLines::Onward::FromBranch ? row.end : mapPictureBottom(row.icon, row.at);
}

void paintFlowline(Dc dc, IconId map, ChildList list, const Rect& pane) {
    const Point start = mapFlowlineStart(map, list);
    symdimDrawGlyph(dc, Glyph::FlowStart, start);

    const BranchRow branch = branchRow();
    // Holds the height at which the line left the previous row; empty means that the flow does not
    // go on, so the next row gets neither line nor joint.
    std::optional<int> lineFrom = start.y;
    int lastEnd = start.y;
    for (const MapRow& row : mapRows(map, list)) {
        // The last row above the pane still decides whether a line comes down into it.
        if (row.end + branch.gapAbove < pane.top) continue;
        if (row.start > pane.bottom) break;
        if (lineFrom) {
            // Both ends are held at the top of the pane. With the pane at 0, a line from -40 to 60
            // is drawn from 0 to 60, and one that ends above the pane shrinks to nothing.
            drawLine(dc, {start.x, std::max(*lineFrom, pane.top)}, {start.x, std::max(row.at.y, pane.top)});
            symdimDrawGlyph(dc, Glyph::FlowJoint, row.at);
        }
        lineFrom = paintRow(dc, row, pane);
        lastEnd = row.end;
    }

    // The end mark sits near the bottom of the pane unless the last row reaches too far down. With
    // the bottom at 300, a row ending at 120 gives max(289, 125) = 289, and one ending at 290
    // gives max(289, 295) = 295.
    const Point end{start.x, std::max(pane.bottom - kLineEndAbovePaneBottom, lastEnd + kShortestLastStretch)};
    if (lineFrom) drawLine(dc, {start.x, std::max(*lineFrom, pane.top)}, end);
    symdimDrawGlyph(dc, Glyph::FlowEnd, end);
}

void paintLevelLabel(Dc dc, IconId map, ChildList list, const Rect& pane) {
    const DcSaver saved(dc);
    const std::string label = mapLevelLabel(map, list);
    // Aligned to the right, but never closer to the left than the minimum: a label 50 wide starts
    // at 236 in a pane that ends at 300, and at 40, not 16, in one that ends at 80.
    const int x = pane.right - uiFontTextWidth(UiFont::Label, label) - kLevelLabelMargin.x;
    const int y = pane.top + mapScrollOffset(map).y + kLevelLabelMargin.y;
    setTextColor(dc, mixColors(systemColor(SystemColor::WindowText), systemColor(SystemColor::Window), 40));
    uiFontTextOutTop(dc, UiFont::Label, {std::max(kLevelLabelMinX, x), y}, label);
}

void paintDivider(Dc dc, IconId framework) {
    const Rect exitPane = mapListRect(framework, ChildList::Exit);
    // The band is a pixel wider than the pane on either side, so that the side edges of its frame
    // fall outside.
    const Rect band{-1, exitPane.top - kDividerBand, exitPane.right + 1, exitPane.top};
    fillRect(dc, band, systemColor(SystemColor::ButtonFace));
    frameRect(dc, band, systemColor(SystemColor::ButtonShadow));
    fillRect(dc, mapDividerHandle(framework), kDarkGray);
}

}  // namespace

void mapPaintFlowlines(Dc dc, IconId map) {
    const Color paper = painting.printing ? kWhite : systemColor(SystemColor::Window);
    const Color ink = painting.printing ? kBlack : systemColor(SystemColor::WindowText);
    fillRect(dc, Rect::at({}, mapClientSize(map)), paper);
    setPen(dc, {ink});
    setTextColor(dc, ink);
    for (ChildList list : mapShownLists(map)) {
        // Restores the clipping after each pane; without it the second pane of a Framework and the
        // divider would be clipped to the first.
        const DcSaver saved(dc);
        const Rect pane = mapListRect(map, list);
        intersectClipRect(dc, pane);
        paintLevelLabel(dc, map, list, pane);
        paintFlowline(dc, map, list, pane);
    }
    if (iconType(map) == IconType::Framework) paintDivider(dc, map);
}

void mapPaintWindow(Window window, Dc dc) {
    mapPaintFlowlines(dc, mapIconOfWindow(window));
    mapPaintMarks(window, dc);
}

// The former value is kept and put back, so a scope inside another does not end printing early.
MapPrintScope::MapPrintScope() : was_(std::exchange(painting.printing, true)) {}
MapPrintScope::~MapPrintScope() { painting.printing = was_; }

MapLevel mapIconLevel(IconId map, ChildList list) {
    // Levels count from the nearest pane of a Framework, or else from the main flowline.
    int level = 1;
    // Climbs until a list other than the main one, or the top, is reached. Only map-like parents
    // add a level: a map under an Interaction on the top flowline is at level 2, since the
    // Interaction adds nothing. A map directly in an entry pane is also at level 2, and the pane
    // itself at level 1.
    for (IconId icon = map; list == ChildList::Main && iconParent(icon); icon = iconParent(icon)) {
        list = iconListOf(iconParent(icon), icon);
        if (list != ChildList::Main || iconIsMapLike(iconParent(icon))) ++level;
    }
    return {level, list};
}

std::string mapLevelLabel(IconId map, ChildList list) {
    const auto [level, pane] = mapIconLevel(map, list);
    const int text = pane == ChildList::Entry  ? kEntryLevelText
                     : pane == ChildList::Exit ? kExitLevelText
                                               : kLevelText;
    return fmtPrintf(strLoadText(text), level);
}

void mapRedrawIcon(IconId icon) {
    // An icon of a library is shown by the library window, so neither the toolbox nor a map window
    // is touched.
    if (iconIsInLibrary(icon)) return libWindowRedrawIcon(icon);
    tbRefreshIfIcon(icon);
    invalidateWindow(mapWindowOfIcon(icon), false);
}

void mapInvalidateIcon(IconId icon) {
    mapRedrawIcon(icon);
    mapInvalidateMap(iconFlowOwnerOf(icon));
}

void mapInvalidateMap(IconId map) {
    // Its own picture tells whether it is empty.
    invalidateWindow(mapWindowOfIcon(map), false);
    MapWindowState* state = mapWindowState(map);
    // A closed map has no layout to renew, but its picture in the parent's window has been
    // invalidated by now.
    if (!state) return;
    state->layoutChanged = true;
    invalidateWindow(state->window, false);
}

void mapHideIcon(IconId icon) {
    // The new state is set before anything is redrawn. Both the icon hidden until now and the new
    // one need it, and a null id on either side is skipped.
    for (IconId changed : {std::exchange(painting.hiddenIcon, icon), icon}) {
        if (changed) mapRedrawIcon(changed);
    }
}

}  // namespace loom
