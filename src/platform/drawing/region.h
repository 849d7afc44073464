#pragma once

#include <span>
#include <vector>

#include "platform/base/geometry.h"

namespace loom {

/// A set of pixels, as a plain value.
class Region {
public:
    Region() = default;
    explicit Region(const Rect& rect);
    /// The union of any rectangles.
    explicit Region(std::span<const Rect> rects);

    bool empty() const { return rects_.empty(); }
    /// The smallest rectangle around the region; all zero when it is empty.
    Rect bounds() const { return bounds_; }
    /// Rectangles that do not overlap, in bands from the top and from the left within a band.
    std::span<const Rect> rects() const { return rects_; }
    bool contains(Point point) const;
    bool intersects(const Rect& rect) const;

    void unite(const Region& other);
    void intersect(const Region& other);
    void subtract(const Region& other);
    void unite(const Rect& rect) { unite(Region(rect)); }
    void intersect(const Rect& rect) { intersect(Region(rect)); }
    void subtract(const Rect& rect) { subtract(Region(rect)); }
    void offset(Point delta);

    friend bool operator==(const Region&, const Region&) = default;

private:
    void assign(std::vector<Rect> bands);

    std::vector<Rect> rects_;
    Rect bounds_{};
};

}  // namespace loom
