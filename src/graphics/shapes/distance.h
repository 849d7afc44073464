#pragma once

#include <cstdint>

#include "platform/base/geometry.h"

namespace loom {

int64_t distSquared(Point a, Point b);
/// Without its fraction.
int distPoints(Point a, Point b);
/// The foot of the perpendicular from a point to the line through `a` and `b`.
Point distProjectOnLine(Point a, Point b, Point point);

}  // namespace loom
