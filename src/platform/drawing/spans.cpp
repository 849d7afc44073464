/*
 * Turns lines, polygons, rounded boxes and sectors into horizontal runs of pixels. Pixel centres
 * lie on whole coordinates, and real-valued edges are rounded so that a run includes its left end
 * and excludes its right one. The shape functions walk the rows or columns inside the given
 * limits, so cost follows the visible part. Their results are sorted and merged, by construction
 * or through tidySpans(), because subtractSpans() reads both of its inputs in one forward pass.
 */
#include "platform/drawing/spans.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace loom {
namespace {

// Cuts the span to the limits and drops it when nothing is left, so callers may pass empty spans
// or rows outside.
void addSpan(Spans& spans, Span span, const Rect& within) {
    span.left = std::max(span.left, within.left);
    span.right = std::min(span.right, within.right);
    if (!span.empty() && span.y >= within.top && span.y < within.bottom) spans.push_back(span);
}

// Serves both ends of a run: edges at 2.3 and 5.0 become 3 and 5, which covers pixels 3 and 4. Two
// shapes that share an edge therefore never share a pixel.
int roundUp(double value) { return static_cast<int>(std::ceil(value)); }

/// How far the row `depth` rows from the top or bottom of an ellipse starts from its left edge. The
/// curve runs through the centres of the outermost pixels and takes the pixels nearest to it.
int ellipseInset(Size ellipse, int depth) {
    const double radiusX = (ellipse.width - 1) / 2.0;
    const double radiusY = (ellipse.height - 1) / 2.0;
    const double y = radiusY - depth;
    // Covers the middle rows, the straight sides below a rounded corner, where y is negative, and
    // a missing corner. It also keeps a radiusY of 0 out of the division.
    if (y <= 0.5 || radiusX <= 0) return 0;
    const auto curveAt = [=](double at) { return radiusX * std::sqrt(1 - at * at / (radiusY * radiusY)); };
    // The first term finds the nearest pixel where the curve is steep, the second lets flat parts
    // reach as far as the curve stays in this row. For a 5 by 5 ellipse, depth 0 reaches about
    // 1.32 of 2 and gives inset 1; depth 1 reaches 2.23 and gives 0.
    const double reach = std::max(curveAt(y) + 0.5, curveAt(y - 0.5));
    return std::max(0, roundUp(radiusX - reach));
}

/// The pixels of a row whose four neighbours all lie in the box.
Span rowInsideThinOutline(const Span& above, const Span& row, const Span& below) {
    // In the first or last row of the box, every pixel has a neighbour outside.
    if (above.empty() || below.empty()) return {};
    return {row.y, std::max({row.left + 1, above.left, below.left}),
            std::min({row.right - 1, above.right, below.right})};
}

void addThinLine(Spans& spans, Point from, Point to, const Rect& within) {
    const bool steep = std::abs(to.y - from.y) > std::abs(to.x - from.x);
    const int start = steep ? from.y : from.x;
    const int along = steep ? to.y - from.y : to.x - from.x;
    const int across = steep ? to.x - from.x : to.y - from.y;
    // Low and high leave out the end point in either direction, so joined segments do not draw it
    // twice. Equal points give an empty range, which also avoids dividing by zero below.
    const int low = std::max(along > 0 ? start : start + along + 1, steep ? within.top : within.left);
    const int high = std::min(along > 0 ? start + along : start + 1, steep ? within.bottom : within.right);
    for (int main = low; main < high; ++main) {
        // Counts from the true start, so clipping does not shift the pixels. Subtracting 0.5
        // before rounding up picks the nearest pixel, halves going down: from (0, 0) to (4, 2) the
        // offsets are 0, 0, 1, 1.
        const int offset = roundUp(static_cast<double>(main - start) * across / along - 0.5);
        const Point at = steep ? Point{from.x + offset, main} : Point{main, from.y + offset};
        if (!within.contains(at)) continue;
        if (!spans.empty() && spans.back().y == at.y && spans.back().right == at.x)
            ++spans.back().right;
        else
            spans.push_back({at.y, at.x, at.x + 1});
    }
}

/// The area that a round pen sweeps: a disc at each end and the band between them.
void addWideLine(Spans& spans, Point from, Point to, int width, const Rect& within) {
    const double radius = width / 2.0;
    // An even width has no middle pixel, so the pen moves half a pixel up and left. Width 4 covers
    // 2 pixels before the point and 1 after, as outerBox() does for boxes.
    const double centring = width % 2 == 0 ? -0.5 : 0;
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double length = std::hypot(dx, dy);
    const int top = std::max(std::min(from.y, to.y) - width, within.top);
    const int bottom = std::min(std::max(from.y, to.y) + width, within.bottom);
    for (int y = top; y < bottom; ++y) {
        // The swept area is convex, so one run per row is enough and its two extremes describe it.
        // The infinite start values leave left above right when nothing is hit.
        double left = HUGE_VAL;
        double right = -HUGE_VAL;
        const auto include = [&](double x) {
            left = std::min(left, x + centring);
            right = std::max(right, x + centring);
        };
        for (const Point end : {from, to}) {
            const double height = y - centring - end.y;
            if (std::abs(height) > radius) continue;
            const double half = std::sqrt(radius * radius - height * height);
            include(end.x - half);
            include(end.x + half);
        }
        for (const double side : {-radius, radius}) {
            // Finds where the row cuts each long side of the band, as a fraction of the segment. A
            // horizontal segment needs no sides, as its discs already give both extremes; skipping
            // it also avoids dividing by a zero length.
            const double part = dy == 0 ? -1 : (y - centring - from.y - side * dx / length) / dy;
            if (part >= 0 && part <= 1) include(from.x - side * dy / length + part * dx);
        }
        if (left < right) addSpan(spans, {y, roundUp(left), roundUp(right)}, within);
    }
}

}  // namespace

void tidySpans(Spans& spans) {
    std::ranges::sort(
        spans, [](const Span& a, const Span& b) { return std::tie(a.y, a.left) < std::tie(b.y, b.left); });
    size_t kept = 0;
    for (const Span& span : spans) {
        // Touching runs are merged too: [0, 3) and [3, 5) become [0, 5). Writing in place works
        // because kept never passes the span being read.
        if (kept > 0 && spans[kept - 1].y == span.y && spans[kept - 1].right >= span.left)
            spans[kept - 1].right = std::max(spans[kept - 1].right, span.right);
        else
            spans[kept++] = span;
    }
    spans.resize(kept);
}

Spans subtractSpans(const Spans& spans, const Spans& holes) {
    Spans result;
    auto first = holes.begin();
    for (Span rest : spans) {
        // Holes that end before this span cannot matter to later ones either, so they are skipped
        // for good.
        while (first != holes.end() && std::tie(first->y, first->right) <= std::tie(rest.y, rest.left))
            ++first;
        // A second iterator is used because a hole may reach into the next span as well. Span [0,
        // 10) with holes [2, 4) and [6, 8) leaves [0, 2), [4, 6) and [8, 10).
        for (auto hole = first; hole != holes.end() && hole->y == rest.y && hole->left < rest.right; ++hole) {
            if (hole->left > rest.left) result.push_back({rest.y, rest.left, hole->left});
            rest.left = hole->right;
        }
        if (!rest.empty()) result.push_back(rest);
    }
    return result;
}

Span RoundedBox::row(int y) const {
    if (y < rect.top || y >= rect.bottom) return {};
    const Size ellipse{std::min(corner.width, rect.width()), std::min(corner.height, rect.height())};
    // The distance to the nearer edge makes top and bottom mirror images.
    const int inset = ellipseInset(ellipse, std::min(y - rect.top, rect.bottom - 1 - y));
    return {y, rect.left + inset, rect.right - inset};
}

ShapeSpans boxSpans(const RoundedBox& box, int thickness, const Rect& within) {
    // The inner corner may become negative, which RoundedBox::row() treats as square.
    const RoundedBox inner{box.rect.inflated(-thickness, -thickness),
                           {box.corner.width - 2 * thickness, box.corner.height - 2 * thickness}};
    const Rect rows = box.rect.intersected(within);
    ShapeSpans shape;
    if (rows.empty()) return shape;
    shape.interior.reserve(static_cast<size_t>(rows.height()));
    shape.outline.reserve(2 * static_cast<size_t>(rows.height()));
    // Taken from the box and not from the limits, so that a clipped edge is not mistaken for an
    // outline.
    Span above = box.row(rows.top - 1);
    Span row = box.row(rows.top);
    for (int y = rows.top; y < rows.bottom; ++y) {
        const Span below = box.row(y + 1);
        const Span inside = thickness == 0   ? row
                            : thickness == 1 ? rowInsideThinOutline(above, row, below)
                                             : inner.row(y);
        // An empty inside has no useful ends to split the row at, so all of it is outline.
        if (inside.empty()) {
            addSpan(shape.outline, row, within);
        } else {
            addSpan(shape.outline, {y, row.left, inside.left}, within);
            addSpan(shape.interior, inside, within);
            addSpan(shape.outline, {y, inside.right, row.right}, within);
        }
        above = std::exchange(row, below);
    }
    return shape;
}

Sector::Sector(const Rect& rect, Point start, Point end)
    : rect_(rect), start_(directionOf(start)), end_(directionOf(end)) {}

/// With y upwards, so that a positive cross product means counter-clockwise.
Sector::Direction Sector::directionOf(Point point) const {
    const Direction direction{point.x - (rect_.left + rect_.right - 1) / 2.0,
                              (rect_.top + rect_.bottom - 1) / 2.0 - point.y};
    // The centre itself has no direction and is taken to point right.
    return direction.x == 0 && direction.y == 0 ? Direction{1, 0} : direction;
}

bool Sector::contains(Point point) const {
    const auto cross = [](Direction a, Direction b) { return a.x * b.y - a.y * b.x; };
    const Direction direction = directionOf(point);
    const bool afterStart = cross(start_, direction) >= 0;
    const bool beforeEnd = cross(direction, end_) >= 0;
    // Below half a turn a point must pass both tests, otherwise one is enough. With equal rays the
    // cross product is 0 and one of the tests holds for any point, which gives the whole ellipse.
    return cross(start_, end_) > 0 ? afterStart && beforeEnd : afterStart || beforeEnd;
}

Spans Sector::select(const Spans& spans) const {
    Spans result;
    for (const Span& span : spans) {
        for (int x = span.left; x < span.right; ++x) {
            // A run can leave a wide sector and enter it again, so one span may yield several.
            const int left = x;
            while (x < span.right && contains({x, span.y})) ++x;
            if (x > left) result.push_back({span.y, left, x});
        }
    }
    return result;
}

std::array<Point, 3> Sector::radii() const {
    // The lower limit keeps a box one pixel wide or high from causing a division by zero.
    const double radiusX = std::max((rect_.width() - 1) / 2.0, 0.5);
    const double radiusY = std::max((rect_.height() - 1) / 2.0, 0.5);
    const auto pointAt = [&](double x, double y) {
        return Point{roundUp(rect_.left + radiusX + x - 0.5), roundUp(rect_.top + radiusY - y - 0.5)};
    };
    const auto onEllipse = [&](Direction direction) {
        const double scale = 1 / std::hypot(direction.x / radiusX, direction.y / radiusY);
        return pointAt(direction.x * scale, direction.y * scale);
    };
    return {onEllipse(start_), pointAt(0, 0), onEllipse(end_)};
}

Spans polygonSpans(std::span<const Point> points, FillRule rule, const Rect& within) {
    struct Crossing {
        int x;
        int winding;
    };
    Spans spans;
    if (points.size() < 3) return spans;
    const auto [highest, lowest] = std::ranges::minmax(points, {}, &Point::y);
    std::vector<Crossing> crossings;
    for (int y = std::max(highest.y, within.top); y < std::min(lowest.y, within.bottom); ++y) {
        crossings.clear();
        Point from = points.back();
        for (const Point to : points) {
            // Counting one end of an edge but not the other makes a vertex between two edges count
            // once, and skips horizontal edges, including the zero-length one of a closed path.
            if ((from.y <= y) != (to.y <= y)) {
                const double offset = static_cast<double>(y - from.y) * (to.x - from.x) / (to.y - from.y);
                crossings.push_back({from.x + roundUp(offset), to.y > from.y ? 1 : -1});
            }
            from = to;
        }
        std::ranges::sort(crossings, {}, &Crossing::x);
        int winding = 0;
        for (size_t i = 0; i + 1 < crossings.size(); ++i) {
            winding += crossings[i].winding;
            // Where two squares of the same direction overlap, the winding runs 1, 2, 1 and all is
            // filled; the even-odd rule leaves out the middle.
            if (rule == FillRule::Winding ? winding != 0 : i % 2 == 0)
                addSpan(spans, {y, crossings[i].x, crossings[i + 1].x}, within);
        }
    }
    return spans;
}

Spans strokeSpans(std::span<const Point> points, int width, const Rect& within) {
    Spans spans;
    for (size_t i = 1; i < points.size(); ++i) {
        if (width <= 1)
            addThinLine(spans, points[i - 1], points[i], within);
        else
            addWideLine(spans, points[i - 1], points[i], width, within);
    }
    // Neighbouring segments overlap at their joints, and merging keeps those pixels from being
    // painted twice.
    tidySpans(spans);
    return spans;
}

}  // namespace loom
