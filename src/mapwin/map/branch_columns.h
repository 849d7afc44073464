// The attached icons of a branching icon: five columns, and beside them a list of titles that scrolls with
// them.
#pragma once

#include <vector>

#include "mapwin/map/layout.h"

namespace loom {

/// How many attached icons are scrolled out to the left; 0 while the map's window is closed.
int mapBranchFirstColumn(IconId branching);
void mapSetBranchScroll(IconId branching, int first);
/// Scrolls just far enough to show an attached icon. Does nothing for other icons.
void mapScrollBranchTo(IconId attached);
/// The attached icons that are in view.
std::vector<IconId> mapVisibleAttached(IconId branching);

struct BranchColumn {
    IconId icon;
    Point at;       ///< Of its picture.
    Rect titleRow;  ///< Its status mark and title.
};

struct BranchColumns {
    std::vector<BranchColumn> shown;
    int first = 0;  ///< As `mapBranchFirstColumn`.
    int count = 0;
    int right = 0;  ///< Where the branch loops back.
    Rect titleList;
    Rect scrollBar;  ///< Empty unless the branch scrolls.

    bool scrolls() const { return count > flowline::kBranchColumns; }
    bool moreLeft() const { return first > 0; }
    bool moreRight() const { return first + flowline::kBranchColumns < count; }
};

/// No columns for an icon without a branch. `paneRight` limits the titles.
BranchColumns mapBranchColumns(const MapRow& row, int paneRight);

}  // namespace loom
