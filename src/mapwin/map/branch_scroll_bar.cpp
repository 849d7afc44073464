/*
 * Paints, prints and tracks the scroll bar of a branch with a bar object that is built for each
 * call, so the lasting state is only the first column kept with the map.
 */
#include "mapwin/map/branch_scroll_bar.h"

#include "platform/windows/paint.h"
#include "platform/windows/placement.h"
#include "toolkit/controls/drawn_scroll_bar.h"

namespace loom {
namespace {

DrawnScrollBar scrollBarOf(const BranchColumns& columns, Window window = {}) {
    DrawnScrollBar bar(window, columns.scrollBar, ScrollBarLook::Compact);
    const int rowHeight = flowline::branchRow().titleHeight;
    // One position per possible first column: eight icons in five columns give 8 - 5 + 1 = 4, from
    // 0 to 3. A page is one column less than what is in view.
    bar.setRange({.count = columns.count - flowline::kBranchColumns + 1,
                  .unit = rowHeight,
                  .page = flowline::kBranchColumns - 1,
                  .maxStep = rowHeight});
    bar.setPosition(columns.first, false);
    return bar;
}

}  // namespace

void mapPaintBranchScrollBar(Dc dc, const BranchColumns& columns) { scrollBarOf(columns).paint(dc); }
void mapPrintBranchScrollBar(Dc dc, const BranchColumns& columns) { scrollBarOf(columns).print(dc); }

void mapTrackBranchScrollBar(Window window, IconId branching, Point press) {
    DrawnScrollBar bar = scrollBarOf(mapBranchColumns(mapRowOf(branching), clientRect(window).right), window);
    bar.setListener([&](int, bool) {
        const int first = bar.position();
        if (first == mapBranchFirstColumn(branching)) return;
        mapSetBranchScroll(branching, first);
        // Paints the new columns at once, while the press is still being followed.
        updateWindow(window);
    });
    bar.track(press);
}

}  // namespace loom
