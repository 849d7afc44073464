#pragma once

// Inside this folder only: turning shapes into runs of pixels. Each function takes the rectangle
// outside which nothing matters, so that a huge shape costs no more than its visible part.

#include <span>
#include <vector>

#include "platform/base/geometry.h"
#include "platform/drawing/dc.h"

namespace loom {

/// The pixels of row `y` from `left` up to, but not including, `right`.
struct Span {
    int y = 0;
    int left = 0;
    int right = 0;

    bool empty() const { return left >= right; }
    Rect rect() const { return {left, y, right, y + 1}; }
};

/// A set of pixels. It is *tidy* when its spans are sorted by row and column and do not overlap.
using Spans = std::vector<Span>;

void tidySpans(Spans& spans);
/// Both must be tidy, and so is the result.
Spans subtractSpans(const Spans& spans, const Spans& holes);

/// A rectangle with elliptic corners: a plain one for no corner, an ellipse for the largest.
struct RoundedBox {
    Rect rect{};
    Size corner{};

    /// Empty for a row outside the box.
    Span row(int y) const;
};

/// Tidy sets that have no pixel in common.
struct ShapeSpans {
    Spans outline;
    Spans interior;
};

/// The outline is `thickness` pixels wide, lies inside the box, and is absent for 0.
ShapeSpans boxSpans(const RoundedBox& box, int thickness, const Rect& within);

/// The part of a plane that a ray sweeps, counter-clockwise about a rectangle's centre.
class Sector {
public:
    Sector(const Rect& rect, Point start, Point end);

    /// The pixels of a tidy set that lie in the sector.
    Spans select(const Spans& spans) const;
    /// The centre between the two points where the rays meet the rectangle's ellipse.
    std::array<Point, 3> radii() const;

private:
    struct Direction {
        double x;
        double y;
    };

    Direction directionOf(Point point) const;
    bool contains(Point point) const;

    Rect rect_;
    Direction start_;
    Direction end_;
};

/// A tidy interior, without the right and bottom edges.
Spans polygonSpans(std::span<const Point> points, FillRule rule, const Rect& within);

/// A tidy stroke along the points. One that is a single pixel wide lacks the last point.
Spans strokeSpans(std::span<const Point> points, int width, const Rect& within);

}  // namespace loom
