// The measures of a flowline, in pixels.
#pragma once

#include "platform/base/geometry.h"

namespace loom::flowline {

inline constexpr int kLineX = 24;    ///< From the window's left edge.
inline constexpr int kLineTop = 10;  ///< Below the top of the pane.
inline constexpr int kGapAbovePlainIcon = 8;
inline constexpr int kRowPad = 4;
inline constexpr int kPictureHalfWidth = 9;

inline constexpr int kTitleDx = 19;  ///< Right of the flowline.
inline constexpr int kPlainTitleBaseline = 12;
inline constexpr int kBranchingTitleBaseline = 2;

inline constexpr int kBranchColumns = 5;  ///< How many attached icons show at once.
inline constexpr int kColumnPitch = 26;
inline constexpr int kAttachedDrop = 24;  ///< From the top of a branching icon to those of its columns.
inline constexpr Point kBranchLineStart{10, 10};
inline constexpr int kScrollingListX = 190;  ///< Of the titles of a branch with more icons than columns.
/// That list reaches the window's right edge, and beyond it in a narrower window.
inline constexpr int kNarrowestScrollingList = 100;
inline constexpr int kStatusMarkWidth = 20;  ///< Before each of those titles.

inline constexpr int kDividerDefault = 100;
inline constexpr int kDividerBand = 4;
inline constexpr int kSmallestPane = 20;

/// The measures of a branching icon's row, which grows until it holds a title for each column.
struct BranchRow {
    int gapAbove;
    int height;        ///< From the top of the picture.
    int returnLineDy;  ///< Also the top of the titles.
    int titleHeight;
};
BranchRow branchRow();

}  // namespace loom::flowline
