/*
 * Turns an icon's expressions into a point on its line, in its area or on its path. A value
 * becomes a fraction of the way from base to end, the icon's option decides what happens to a
 * fraction outside that way, and the result is laid between two corners or along the path. The
 * ranges, and the position on a path, are left in the caller's geometry.
 */
#include "engine/motion/positioning.h"

#include "engine/kernel/icon_evaluation.h"
#include "graphics/paths/path_geometry.h"
#include "platform/base/arithmetic.h"
#include "storage/icons/icon_properties.h"

namespace loom {
namespace {

Fixed fractionOf(IconId icon, PropertyTag value, ValueRange range, BeyondRange option) {
    return exBeyondRange(exValueFraction(exEvalIconReal(icon, value, 0), range), option);
}

/// `ends` has the base as its first corner and the end as its second, in any direction.
Point pointBetween(const Rect& ends, Fixed across, Fixed down) {
    return {fixedLerp(across, ends.left, ends.right), fixedLerp(down, ends.top, ends.bottom)};
}

}  // namespace

Fixed exValueFraction(double value, ValueRange range) {
    // Equal ends would divide by zero. With base 20 and end 10, a value of 15 gives one half and a
    // value of 5 gives one and a half.
    return range.base == range.end ? kFixedOne
                                   : fixedFromDouble((value - range.base) / (range.end - range.base));
}

Fixed exBeyondRange(Fixed fraction, BeyondRange option) {
    if (fraction >= 0 && fraction <= kFixedOne) return fraction;
    switch (option) {
    case BeyondRange::StopAtEnds: return std::clamp(fraction, 0, kFixedOne);
    // Keeps the part below one, for which kFixedOne must be a power of two: 1.25 becomes 0.25 and
    // -0.25 becomes 0.75. Exactly one has been returned above and stays at the end.
    case BeyondRange::Loop: return fraction & (kFixedOne - 1);
    default: return fraction;
    }
}

int fixedLerp(Fixed fraction, int a, int b) {
    // Worked out in 64 bits, as the product can exceed an int. Rounding the absolute value sends
    // halves away from `a` in both directions: halfway from 7 to 10 is 9, and from 10 to 7 is 8.
    const int64_t distance = (int64_t(b) - a) * fraction;
    const int64_t rounded = (std::abs(distance) + kFixedOne / 2) / kFixedOne;
    return saturate<int>(distance < 0 ? a - rounded : a + rounded);
}

ValueRange exValueRangeX(IconId icon) {
    return {exEvalIconReal(icon, PropertyTag::BaseX, 0), exEvalIconReal(icon, PropertyTag::EndX, 0)};
}

ValueRange exValueRangeY(IconId icon) {
    return {exEvalIconReal(icon, PropertyTag::BaseY, 0), exEvalIconReal(icon, PropertyTag::EndY, 0)};
}

MotionPath exIconPath(IconId icon) {
    MotionPath path = curveImport(iconPropView(icon, PropertyTag::MotionPath));
    path.modified = true;
    curveRecalc(path);
    return path;
}

std::optional<Point> exPosOnLine(IconId icon, BeyondRange option, ObjectGeometry& geometry) {
    const std::optional<Rect> line = iconPropGetRect(icon, PropertyTag::MotionLine);
    if (!line) return std::nullopt;
    geometry.x = exValueRangeX(icon);
    const Fixed along = fractionOf(icon, PropertyTag::InitialX, geometry.x, option);
    // One fraction for both axes keeps the point on the line.
    return pointBetween(*line, along, along);
}

std::optional<Point> exPosInArea(IconId icon, BeyondRange option, ObjectGeometry& geometry) {
    const std::optional<Rect> area = iconPropGetRect(icon, PropertyTag::MotionLine);
    if (!area) return std::nullopt;
    geometry.x = exValueRangeX(icon);
    const Fixed across = fractionOf(icon, PropertyTag::InitialX, geometry.x, option);
    geometry.y = exValueRangeY(icon);
    return pointBetween(*area, across, fractionOf(icon, PropertyTag::InitialY, geometry.y, option));
}

std::optional<Point> exPosOnPath(IconId icon, BeyondRange option, ObjectGeometry& geometry) {
    const MotionPath path = exIconPath(icon);
    // Asked before any expression is evaluated, so an icon without a path leaves the geometry as
    // it was.
    if (path.points.empty()) return std::nullopt;
    geometry.x = exValueRangeX(icon);
    geometry.pathPosition = fractionOf(icon, PropertyTag::InitialX, geometry.x, option);
    return curvePointAt(path, geometry.pathPosition);
}

}  // namespace loom
