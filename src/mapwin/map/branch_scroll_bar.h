// The scroll bar of a branch with more attached icons than columns.
#pragma once

#include "mapwin/map/branch_columns.h"
#include "platform/drawing/dc.h"
#include "platform/windows/window_handle.h"

namespace loom {

void mapPaintBranchScrollBar(Dc dc, const BranchColumns& columns);
void mapPrintBranchScrollBar(Dc dc, const BranchColumns& columns);
/// Follows a press on it until the release; columns and titles scroll meanwhile.
void mapTrackBranchScrollBar(Window window, IconId branching, Point press);

}  // namespace loom
