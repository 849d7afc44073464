#include "mapwin/map/branch_scroll_bar.h"

#include "platform/windows/paint.h"
#include "platform/windows/placement.h"
#include "toolkit/controls/drawn_scroll_bar.h"

namespace loom {
namespace {

DrawnScrollBar scrollBarOf(const BranchColumns& columns, Window window = {}) {
    DrawnScrollBar bar(window, columns.scrollBar);
    bar.setRange({.count = columns.count - flowline::kBranchColumns + 1,
                  .page = flowline::kBranchColumns,
                  .minStep = 1,
                  .maxStep = 3});
    bar.setPosition(columns.first, false);
    return bar;
}

}  // namespace

void mapPaintBranchScrollBar(Dc dc, const BranchColumns& columns) { scrollBarOf(columns).paint(dc); }

void mapTrackBranchScrollBar(Window window, IconId branching, Point press) {
    DrawnScrollBar bar = scrollBarOf(mapBranchColumns(mapRowOf(branching), clientRect(window).right), window);
    bar.setListener([=](int first, bool) {
        if (first == mapBranchFirstColumn(branching)) return;
        mapSetBranchScroll(branching, first);
        updateWindow(window);
    });
    bar.track(press);
}

}  // namespace loom
