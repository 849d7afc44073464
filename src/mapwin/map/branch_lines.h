// The lines that tell how the flow runs through a branch.
#pragma once

#include "mapwin/map/branch_columns.h"
#include "platform/drawing/dc.h"

namespace loom {

/// Columns count from 1; column 0 stands for those that are out of view.
struct BranchLines {
    /// Where the flowline goes on below the branching icon.
    enum class Onward : uint8_t { FromPicture, FromBranch, Nowhere };

    int topLineColumns = 0;
    /// The top line runs on to the loop, for entries that no response matches.
    bool topLineLoops = false;
    /// The last column that leaves along the bottom line, and the first one that loops back.
    std::optional<int> exitColumn{};
    std::optional<int> loopColumn{};
    bool exitsFromRight = false;  ///< So does a column that is out of view.
    bool loopsFromLeft = false;
    bool joinsFlowline = false;  ///< The bottom line meets a flowline that also runs straight through.
    Onward onward = Onward::FromPicture;
};

BranchLines mapLayoutBranch(IconId branching, const BranchColumns& columns);
/// The lines with their symbols and arrows, but not the pictures of the attached icons.
void mapPaintBranchLines(Dc dc, const MapRow& row, const BranchColumns& columns, const BranchLines& lines);

}  // namespace loom
