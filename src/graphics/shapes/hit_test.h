#pragma once

// Whether a small box around the mouse point touches a shape.

#include <optional>
#include <span>

#include "platform/base/geometry.h"

namespace loom {

/// The box that clicks are tested with.
constexpr Rect hitBoxAround(Point point) { return {point.x - 2, point.y - 2, point.x + 2, point.y + 2}; }

/// Shared edges count. An all-zero `b` touches everything.
bool rectsTouch(const Rect& a, const Rect& b);

bool hitRectFrame(const Rect& hitBox, const Rect& rect, Size pen, bool filled);
bool hitOvalFrame(const Rect& hitBox, const Rect& rect, Size pen, bool filled);
bool pointInEllipse(Point point, const Rect& rect);
bool hitLineSegment(const Rect& hitBox, Point from, Point to, Size pen);

/// The index of the point at which the edge that is hit begins; 0 for the inside of a closed polygon.
std::optional<size_t> hitPolygon(const Rect& hitBox, std::span<const Point> points, const Rect& bounds,
                                 Size pen, bool closed);

}  // namespace loom
