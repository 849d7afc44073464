#pragma once

// The few shapes with smooth edges that standard buttons are made of.

#include <initializer_list>

#include "platform/base/color.h"
#include "platform/base/geometry.h"
#include "platform/drawing/dc_handle.h"

namespace loom {

/// Shaded from the top to the bottom. A radius of half the size or more gives a disc.
void fillSmoothBox(Dc dc, const Rect& rect, double radius, Color top, Color bottom);
inline void fillSmoothBox(Dc dc, const Rect& rect, double radius, Color color) {
    fillSmoothBox(dc, rect, radius, color, color);
}
/// A ring just inside the rectangle.
void frameSmoothBox(Dc dc, const Rect& rect, double radius, double width, Color color);

/// A place in a box, from 0 to 1 in each direction.
struct BoxFraction {
    double x = 0;
    double y = 0;
};

/// A line with round ends through these places.
void strokeSmoothLine(Dc dc, const Rect& box, std::initializer_list<BoxFraction> points, double width,
                      Color color);

}  // namespace loom
