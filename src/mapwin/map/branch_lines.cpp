/*
 * Derives the lines of a branch from the settings of its icons, then draws them. `mapLayoutBranch`
 * condenses the settings into a `BranchLines`, and `BranchPainter` turns its column numbers into
 * the top line that leads to the columns, the loop back on the right, and the bottom line that
 * leads out to the flowline. Both steps need the same `BranchColumns`, because columns are
 * numbered from the first one in view.
 */
#include "mapwin/map/branch_lines.h"

#include "engine/responses/response_options.h"
#include "mapwin/map/icon_picture.h"
#include "platform/drawing/shapes.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_walk.h"

namespace loom {

using namespace flowline;
using Onward = BranchLines::Onward;

namespace {

BranchLines decisionLines(IconId decision, int shown) {
    // A repeating decision gets no exit column: its columns lead along the bottom line into the
    // loop, from the first one on.
    if (iconGetInfo(decision, sel::kDecisionRepeat) != DecisionRepeat::DontRepeat)
        return {.topLineColumns = shown, .loopColumn = 1};
    // A calculated path may be none of them.
    const bool maySkip =
        iconGetInfo(decision, sel::kDecisionBranching) == DecisionBranching::ToCalculatedPath;
    // When the branch may be skipped, the flowline also runs straight down from the picture and
    // the bottom line joins it; otherwise it goes on only through the branch.
    return {.topLineColumns = shown,
            .exitColumn = shown,
            .joinsFlowline = maySkip,
            .onward = maySkip ? Onward::FromPicture : Onward::FromBranch};
}

/// No entry gets past such a response to those on its right.
bool catchesEverything(IconId response) {
    return iconAttachKind(response) == AttachKind::TextEntry && iconGetInfo(response, sel::kMatchAnyText) &&
           iconGetInfo(response, sel::kResponseBranching) != ResponseBranching::Continue;
}

BranchLines interactionLines(IconId interaction, int firstColumn) {
    BranchLines lines{.topLineLoops = true};
    bool someStay = false;
    // Makes `place` 1 for the first column in view. With two icons scrolled out, the responses get
    // -1, 0, 1 and so on; those below 1 or beyond the last column become column 0.
    int place = -firstColumn;
    for (IconId response : iconChildren(interaction)) {
        ++place;
        const int column = place >= 1 && place <= kBranchColumns ? place : 0;
        const ResponseBranching branching = iconGetInfo(response, sel::kResponseBranching);
        if (branching == ResponseBranching::ExitInteraction) {
            // Keeps the rightmost exit in view. A result of 0 is still an exit, but one that is
            // out of view.
            lines.exitColumn = std::max(lines.exitColumn.value_or(0), column);
            lines.exitsFromRight |= place > kBranchColumns;
        } else if (branching == ResponseBranching::TryAgain) {
            // The first column in view wins: a 0 from a response out of view is replaced, a real
            // column is not.
            if (lines.loopColumn.value_or(0) == 0) lines.loopColumn = column;
            lines.loopsFromLeft |= place < 1;
        }
        someStay |= branching == ResponseBranching::TryAgain || branching == ResponseBranching::Continue;
        // Set before the test below, so a response that catches everything is still reached
        // itself. If it stands in column 2 of 4, the top line ends at 2.
        if (lines.topLineLoops && column != 0) lines.topLineColumns = column;
        if (catchesEverything(response)) lines.topLineLoops = false;
    }

    // In this case `onward` keeps its default and the flow also runs on from the picture, so the
    // top line loops only if some response stays in the interaction.
    if (ansAllPerpetual(interaction)) {
        lines.topLineLoops &= someStay;
        lines.joinsFlowline = lines.exitColumn.has_value();
    } else {
        lines.onward = lines.exitColumn ? Onward::FromBranch : Onward::Nowhere;
    }
    return lines;
}

class BranchPainter {
public:
    BranchPainter(Dc dc, const MapRow& row, const BranchColumns& columns, const BranchLines& lines)
        : dc_(dc),
          row_(row),
          columns_(columns),
          lines_(lines),
          top_(row.at.y + kBranchLineStart.y),
          bottom_(row.end) {}

    void paint() const {
        paintTopLine();
        paintLoop();
        paintBottomLine();
        for (const BranchColumn& column : columns_.shown) paintColumn(column);
    }

private:
    int columnX(int column) const { return row_.at.x + column * kColumnPitch; }
    void across(int left, int right, int y) const { drawLine(dc_, {left, y}, {right + 1, y}); }

    void paintTopLine() const {
        const int start = row_.at.x + kBranchLineStart.x;
        if (columns_.moreLeft()) symdimDrawGlyph(dc_, Glyph::MoreColumns, {start, top_});
        if (columns_.moreRight())
            symdimDrawGlyph(dc_, Glyph::MoreColumns, {columnX(kBranchColumns) + 2, top_});
        if (lines_.topLineColumns == 0) return;
        const bool reachesLoop = lines_.topLineLoops && !columns_.moreRight();
        // Where columns are hidden, a symbol takes the end of the line: it then starts at column
        // 1, or stops at its last column instead of running on to the loop.
        across(columns_.moreLeft() ? columnX(1) : start,
               reachesLoop ? columns_.right : columnX(lines_.topLineColumns), top_);
    }

    void paintLoop() const {
        if (!lines_.loopColumn && !lines_.topLineLoops) return;
        const int right = columns_.right;
        // An empty `loopColumn` is not equal to 0, so this holds only for a loop from columns out
        // of view. When it is empty, the loop begins at the top line instead.
        if (lines_.loopColumn == 0) {
            symdimDrawGlyph(dc_, Glyph::MoreOnLeft, {right, bottom_});
        } else if (lines_.loopColumn) {
            const int start = columnX(*lines_.loopColumn);
            if (lines_.loopsFromLeft) symdimDrawGlyph(dc_, Glyph::MoreOnLeft, {start, bottom_});
            across(start, right, bottom_);
        }

        const int returnY = row_.at.y + branchRow().returnLineDy;
        drawLine(dc_, {right, lines_.loopColumn ? bottom_ : top_}, {right, returnY});
        across(row_.at.x + 1, right, returnY);
        symdimDrawGlyph(dc_, Glyph::ReturnArrowhead, {row_.at.x + 1, returnY});
        if (lines_.topLineLoops) symdimDrawGlyph(dc_, Glyph::LoopJunction, {right, top_});
    }

    void paintBottomLine() const {
        if (!lines_.exitColumn) return;
        // For column 0 this is the flowline itself: the line shrinks to a point, and the symbol
        // alone tells of the hidden exit.
        const int start = columnX(*lines_.exitColumn);
        across(row_.at.x, start, bottom_);
        if (lines_.exitColumn == 0 || lines_.exitsFromRight)
            symdimDrawGlyph(dc_, Glyph::MoreOnRight, {start, bottom_});
        if (lines_.joinsFlowline) symdimDrawGlyph(dc_, Glyph::ReturnArrowhead, {row_.at.x, bottom_});
    }

    void paintColumn(const BranchColumn& column) const {
        const int x = column.at.x;
        const bool isResponse = iconIsResponse(column.icon);
        if (isResponse && iconGetInfo(column.icon, sel::kResponseBranching) == ResponseBranching::Continue) {
            symdimDrawGlyph(dc_, Glyph::ContinueArrows,
                            {x, top_ + symdimGlyphHeight(Glyph::ContinueArrows) + 2});
        } else {
            // Columns beyond a response that catches everything get no line from above. With
            // `topLineColumns` 0 none does, as `columnX(0)` lies left of them all.
            if (x <= columnX(lines_.topLineColumns)) drawLine(dc_, {x, top_}, column.at);
            if (iconParentOwnsLists(column.icon))
                drawLine(dc_, {x, mapPictureBottom(column.icon, column.at)}, {x, bottom_});
        }
        mapDrawResponseSymbol(dc_, column.icon, {x, top_});
        if (isResponse) mapDrawBranchArrow(dc_, column.icon, {x, bottom_});
    }

    Dc dc_;
    const MapRow& row_;
    const BranchColumns& columns_;
    const BranchLines& lines_;
    int top_;
    int bottom_;
};

}  // namespace

BranchLines mapLayoutBranch(IconId branching, const BranchColumns& columns) {
    const int shown = int(columns.shown.size());
    if (shown == 0) return {};
    switch (iconType(branching)) {
    case IconType::Interaction: return interactionLines(branching, columns.first);
    case IconType::Decision: return decisionLines(branching, shown);
    case IconType::Framework: return {.topLineColumns = shown};
    default: return {.topLineColumns = shown, .exitColumn = shown, .joinsFlowline = true};
    }
}

void mapPaintBranchLines(Dc dc, const MapRow& row, const BranchColumns& columns, const BranchLines& lines) {
    BranchPainter(dc, row, columns, lines).paint();
}

}  // namespace loom
