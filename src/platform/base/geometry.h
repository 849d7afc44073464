/*
 * Integer points, sizes and rectangles as plain values for layout and hit testing. Rectangles are
 * half-open, so width is simply right minus left and neighbours can share an edge without
 * overlapping. Methods return new values and leave edges as given; only `normalized`, and
 * `between` through it, puts reversed edges in order. The arithmetic is plain int, so coordinates
 * must stay small enough not to overflow.
 */
#pragma once

#include <algorithm>

namespace loom {

struct Point {
    int x = 0;
    int y = 0;

    friend constexpr Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
    constexpr Point operator-() const { return {-x, -y}; }
    constexpr Point& operator+=(Point by) { return *this = *this + by; }
    constexpr Point& operator-=(Point by) { return *this = *this - by; }
    friend constexpr bool operator==(Point, Point) = default;
};

struct Size {
    int width = 0;
    int height = 0;

    // A negative extent counts as empty too.
    constexpr bool empty() const { return width <= 0 || height <= 0; }
    friend constexpr bool operator==(Size, Size) = default;
};

/// The right and bottom edges lie outside the rectangle.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    static constexpr Rect at(Point corner, Size size) {
        return {corner.x, corner.y, corner.x + size.width, corner.y + size.height};
    }
    /// The rectangle between two opposite corners, given in any order.
    static constexpr Rect between(Point a, Point b) { return Rect{a.x, a.y, b.x, b.y}.normalized(); }

    constexpr int width() const { return right - left; }
    constexpr int height() const { return bottom - top; }
    constexpr Size size() const { return {width(), height()}; }
    constexpr Point topLeft() const { return {left, top}; }
    constexpr Point bottomRight() const { return {right, bottom}; }
    // Halves the width rather than adding the edges; an odd width rounds down, so edges 10 and 15
    // give 12.
    constexpr Point center() const { return {left + width() / 2, top + height() / 2}; }
    constexpr bool empty() const { return right <= left || bottom <= top; }

    constexpr bool contains(Point p) const {
        // With edges 0 and 10, 0 is inside and 10 is not.
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    constexpr bool contains(const Rect& r) const {
        // Equal edges count as contained. An empty rectangle gets no special treatment: its edges
        // must lie within these as well.
        return r.left >= left && r.top >= top && r.right <= right && r.bottom <= bottom;
    }
    // Rectangles that only touch do not intersect: 0 to 10 and 10 to 20 leave an overlap of 10 to
    // 10, which is empty.
    constexpr bool intersects(const Rect& r) const { return !intersected(r).empty(); }

    [[nodiscard]] constexpr Rect moved(Point by) const {
        return {left + by.x, top + by.y, right + by.x, bottom + by.y};
    }
    [[nodiscard]] constexpr Rect movedTo(Point corner) const { return at(corner, size()); }
    [[nodiscard]] constexpr Rect inflated(int dx, int dy) const {
        // Negative amounts shrink, and can cross the edges: 0 to 4 inflated by -3 gives 3 to 1,
        // which reads as empty.
        return {left - dx, top - dy, right + dx, bottom + dy};
    }
    [[nodiscard]] constexpr Rect inflated(int by) const { return inflated(by, by); }
    [[nodiscard]] constexpr Rect normalized() const {
        return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    }

    /// All zero when the two share no pixel.
    [[nodiscard]] constexpr Rect intersected(const Rect& r) const {
        // For rectangles that lie apart this comes out reversed, with left beyond right, hence the
        // check before it is returned.
        const Rect both{std::max(left, r.left), std::max(top, r.top), std::min(right, r.right),
                        std::min(bottom, r.bottom)};
        return both.empty() ? Rect{} : both;
    }

    /// An empty rectangle adds nothing; two empty ones give all zero.
    [[nodiscard]] constexpr Rect united(const Rect& r) const {
        // Empty operands are set aside first, since their edges would still stretch the result: 10
        // to 20 joined with an all-zero rectangle would become 0 to 20.
        if (empty()) return r.empty() ? Rect{} : r;
        if (r.empty()) return *this;
        return {std::min(left, r.left), std::min(top, r.top), std::max(right, r.right),
                std::max(bottom, r.bottom)};
    }

    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace loom
