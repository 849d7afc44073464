// Where an icon's value, between its base and end values, puts an object on a path, a line or in an area.
#pragma once

#include "engine/motion/object_motion.h"
#include "storage/icons/icon_options.h"

namespace loom {

/// How far the value lies from the base towards the end; the whole way when the two are equal.
Fixed exValueFraction(double value, ValueRange range);
Fixed exBeyondRange(Fixed fraction, BeyondRange option);
/// That far from `a` towards `b`, rounded.
int fixedLerp(Fixed fraction, int a, int b);

/// The icon's base and end expressions.
ValueRange exValueRangeX(IconId icon);
ValueRange exValueRangeY(IconId icon);
/// The icon's path, with its segments up to date; empty when it has none.
MotionPath exIconPath(IconId icon);

// These evaluate the icon's expressions and note the ranges, and the position on a path, in the geometry.
// They answer nothing when the icon has no such line, area or path.
std::optional<Point> exPosOnLine(IconId icon, BeyondRange option, ObjectGeometry& geometry);
std::optional<Point> exPosInArea(IconId icon, BeyondRange option, ObjectGeometry& geometry);
std::optional<Point> exPosOnPath(IconId icon, BeyondRange option, ObjectGeometry& geometry);

}  // namespace loom
