/*
 * Works out, without drawing, which rectangles an effect copies at which step. The band effects
 * are planned as columns, and their row versions run the same planner on a rectangle with its axes
 * swapped. Rings are built from frames that shrink or grow, and the spiral and the dissolve visit
 * the cells of a grid. The number of divisions sets the size of a band or cell, and with it the
 * number of steps.
 */
#include "engine/transitions/effect_plans.h"

#include <bit>

#include "core/random.h"

namespace loom {
namespace {

// Rounds to the nearest: a side of 100 in 16 divisions gives 6. It is at least 1, as the loops
// that advance by it would otherwise not end.
int bandSize(int side, int divisions) { return std::max((side + divisions / 2) / divisions, 1); }

// Bands. Each is written for columns; `transposed` turns it to rows.

Rect columns(const Rect& rect, int left, int right) {
    // The clipping cuts the last band to what is left. With 100 pixels and bands of 6 there are 17
    // steps, and the last is 4 wide.
    return Rect{left, rect.top, right, rect.bottom}.intersected(rect);
}

EffectPlan buildToRight(const Rect& rect, int divisions) {
    const int band = bandSize(rect.width(), divisions);
    EffectPlan plan;
    for (int x = rect.left; x < rect.right; x += band) plan.steps.push_back({columns(rect, x, x + band)});
    return plan;
}

EffectPlan buildToLeft(const Rect& rect, int divisions) {
    const int band = bandSize(rect.width(), divisions);
    EffectPlan plan;
    for (int x = rect.right; x > rect.left; x -= band) plan.steps.push_back({columns(rect, x - band, x)});
    return plan;
}

EffectPlan verticalBlind(const Rect& rect, int divisions) {
    // Here the band is the width of one slat, and each step adds one pixel column to every slat.
    // For 100 pixels and 16 divisions there are 6 steps, the first with columns 0, 6, 12 and so on
    // to 96.
    const int spacing = bandSize(rect.width(), divisions);
    EffectPlan plan;
    plan.steps.resize(spacing);
    for (int x = rect.left; x < rect.right; ++x) {
        plan.steps[(x - rect.left) % spacing].push_back(columns(rect, x, x + 1));
    }
    return plan;
}

EffectPlan barnDoorClose(const Rect& rect, int divisions) {
    const int band = bandSize(rect.width(), divisions);
    EffectPlan plan;
    int left = rect.left;
    int right = rect.right;
    for (; right - left >= 2 * band; left += band, right -= band) {
        plan.steps.push_back({columns(rect, left, left + band), columns(rect, right - band, right)});
    }
    // A rectangle narrower than two bands has no steps yet and gets one that holds it all.
    // Otherwise the middle joins the last step: 100 pixels with bands of 6 make 8 steps, and the
    // last also takes the 4 pixels left over.
    if (plan.steps.empty()) plan.steps.emplace_back();
    plan.steps.back().push_back(columns(rect, left, right));
    return plan;
}

EffectPlan barnDoorOpen(const Rect& rect, int divisions) {
    const int band = bandSize(rect.width(), divisions);
    // The doors start at the middle and move out by whole bands to end exactly at the edges. For
    // 100 pixels and bands of 6 there are 8 steps, and the strip from 48 to 52 is shown at once.
    const int steps = std::max((rect.width() + band / 2) / (2 * band), 1);
    int left = rect.left + band * steps;
    int right = rect.right - band * steps;
    EffectPlan plan{.atOnce = {columns(rect, left, right)}, .steps = {}};
    for (; left > rect.left; left -= band, right += band) {
        plan.steps.push_back({columns(rect, left - band, left), columns(rect, right, right + band)});
    }
    return plan;
}

Rect transposed(const Rect& rect) { return {rect.top, rect.left, rect.bottom, rect.right}; }

// Swapping the axes twice restores them, so right becomes bottom and a build to the left becomes a
// build upwards. Only `steps` is turned back, so the planner passed in must leave `atOnce` empty.
EffectPlan inRows(EffectPlan (*inColumns)(const Rect&, int), const Rect& rect, int divisions) {
    EffectPlan plan = inColumns(transposed(rect), divisions);
    for (EffectStep& step : plan.steps) {
        for (Rect& part : step) part = transposed(part);
    }
    return plan;
}

// Rings.

/// The four bands along the inside of a rectangle.
EffectStep frame(const Rect& rect, int thickness) {
    const Rect inner = rect.inflated(-thickness);
    if (inner.empty()) return {rect};
    // The top and bottom bands have the full width and the side bands fit between them, so no
    // corner is copied twice.
    return {{rect.left, rect.top, rect.right, inner.top},
            {inner.right, inner.top, rect.right, inner.bottom},
            {rect.left, inner.bottom, rect.right, rect.bottom},
            {rect.left, inner.top, inner.left, inner.bottom}};
}

EffectPlan irisIn(const Rect& rect, int divisions) {
    const int thickness = bandSize(std::min(rect.width(), rect.height()), divisions);
    EffectPlan plan;
    // A rectangle of 100 by 60 with a thickness of 6 gives five rings; the last, 52 by 12, has no
    // inside and is copied whole.
    for (Rect ring = rect; !ring.empty(); ring = ring.inflated(-thickness)) {
        plan.steps.push_back(frame(ring, thickness));
    }
    return plan;
}

EffectPlan irisOut(const Rect& rect, int divisions) {
    const int side = std::min(rect.width(), rect.height());
    const int thickness = bandSize(side, divisions);
    // Starts with a core about one thickness high or wide. For 100 by 60 and a thickness of 6 it
    // is 46 by 6 and grows by 6 on each side, and clipping makes the fifth ring end exactly at the
    // rectangle.
    Rect ring = rect.inflated((thickness - side) / 2);
    EffectPlan plan{.atOnce = {}, .steps = {{ring}}};
    while (ring != rect) {
        ring = ring.inflated(thickness).intersected(rect);
        plan.steps.push_back(frame(ring, thickness));
    }
    return plan;
}

// Cells.

/// Nearly square cells, so many along the longer side.
class CellGrid {
public:
    // The shorter side gets its share of the cells, but at least one: 100 by 60 with 16 cells
    // makes 16 columns and 9 rows.
    CellGrid(const Rect& rect, int cells)
        : columns(rect.height() < rect.width() ? cells : std::max(cells * rect.width() / rect.height(), 1)),
          rows(rect.height() < rect.width() ? std::max(cells * rect.height() / rect.width(), 1) : cells),
          rect_(rect) {}

    const int columns;
    const int rows;

    Rect cell(int column, int row) const {
        return Rect::between(corner(column, row), corner(column + 1, row + 1));
    }

private:
    Point corner(int column, int row) const {
        // Multiplying before dividing spreads the remainder, so neighbours share their corners and
        // the last one meets the edge. Sixteen columns over 100 pixels start at 0, 6, 12, 18, 25.
        return rect_.topLeft() + Point{column * rect_.width() / columns, row * rect_.height() / rows};
    }

    Rect rect_;
};

EffectPlan spiral(const Rect& rect, int divisions) {
    const CellGrid grid(rect, divisions);
    EffectPlan plan;
    const auto add = [&](int column, int row) { plan.steps.push_back({grid.cell(column, row)}); };
    for (Rect ring{0, 0, grid.columns, grid.rows}; !ring.empty(); ring = ring.inflated(-1)) {
        const Point last = ring.bottomRight() - Point{1, 1};
        for (int x = ring.left; x <= last.x; ++x) add(x, ring.top);
        for (int y = ring.top + 1; y <= last.y; ++y) add(last.x, y);
        // A ring one cell thick is finished by now; the way back would visit its cells again.
        if (ring.width() == 1 || ring.height() == 1) break;
        for (int x = last.x - 1; x >= ring.left; --x) add(x, last.y);
        for (int y = last.y - 1; y > ring.top; --y) add(ring.left, y);
    }
    return plan;
}

/// The feedback of a shift register of up to 32 bits that runs through all its values but 0.
unsigned transLfsrMask(int bits) {
    constexpr unsigned kTaps[] = {0, 0,   3,  3, 3, 5, 3,  3,  23, 17,  9,  5, 101, 27,  53, 3,  45,
                                  9, 129, 57, 9, 5, 3, 33, 27, 9,  113, 57, 9, 5,   101, 9,  163};
    if (bits < 2 || bits >= int(std::size(kTaps))) return 0;
    // Moves the highest tap to the register's top bit. For 4 bits, 3 becomes 12, and the register
    // passes through 15 values before it repeats.
    return kTaps[bits] << (bits - std::bit_width(kTaps[bits]));
}

EffectPlan dissolve(const Rect& rect, int divisions) {
    // Rounds the divisions down to a power of two, at least 4, so that a cell's column and row are
    // bit fields of one number.
    const int sideBits = std::max(int(std::bit_width(unsigned(divisions))) - 1, 2);
    const int side = 1 << sideBits;
    const CellGrid grid(rect, side);
    const unsigned feedback = transLfsrMask(2 * sideBits);
    // Never 0, a value the register could not leave.
    const unsigned seed = randomNext() % (side * side - 1) + 1;

    EffectPlan plan;
    unsigned value = seed;
    do {
        const int column = int(value) >> sideBits;
        const int row = int(value) & (side - 1);
        // The register covers a square, but the grid may be shorter on one side, and values
        // outside it are skipped. A grid of 16 by 9 takes 143 of the 255 values.
        if (column < grid.columns && row < grid.rows) plan.steps.push_back({grid.cell(column, row)});
        value = (value >> 1) ^ (value & 1 ? feedback : 0);
    } while (value != seed);
    // Cell 0, 0 would need the value 0, which does not occur, so it is added at the end.
    plan.steps.push_back({grid.cell(0, 0)});
    return plan;
}

}  // namespace

EffectPlan transPlanEffect(Transition id, const Rect& rect, int divisions) {
    using enum Transition;
    switch (id) {
    case Spiral: return spiral(rect, divisions);
    case BuildUp: return inRows(buildToLeft, rect, divisions);
    case BuildDown: return inRows(buildToRight, rect, divisions);
    case BuildToRight: return buildToRight(rect, divisions);
    case BuildToLeft: return buildToLeft(rect, divisions);
    case IrisIn: return irisIn(rect, divisions);
    case IrisOut: return irisOut(rect, divisions);
    case VenetianBlind: return inRows(verticalBlind, rect, divisions);
    case VerticalBlind: return verticalBlind(rect, divisions);
    case BarnDoorClose: return barnDoorClose(rect, divisions);
    case BarnDoorOpen: return barnDoorOpen(rect, divisions);
    case Fade:
    case Mosaic: return dissolve(rect, divisions);
    default: return {};
    }
}

}  // namespace loom
