#pragma once

// Inside this folder only.

#include <cstdint>

#include "core/fixed_point.h"
#include "platform/base/arithmetic.h"
#include "platform/base/geometry.h"

namespace loom {

/// A whole number times a fixed-point one, with halves rounded away from zero.
constexpr int scaledByFixed(int value, Fixed factor) { return mulDiv(value, factor, kFixedOne); }

inline Fixed angleFromTo(Point from, Point to) { return fixedAngleOf(from.x, from.y, to.x, to.y); }
inline Fixed fixedCos(Fixed angle) { return fixedSin(wrapAdd(angle, kFixedQuarterCircle)); }

}  // namespace loom
