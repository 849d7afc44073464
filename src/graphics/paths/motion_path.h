#pragma once

// The path of a Motion icon: points joined by straight lines or, through smooth points, by circular arcs.
// Points and segments count from 1; segment n runs from point n to the next. An index that names no point
// changes nothing and reads as zero. The direction of angle a is (sin a, cos a).

#include <vector>

#include "core/fixed_point.h"
#include "platform/base/bytes.h"
#include "platform/base/geometry.h"

namespace loom {

/// A point and, computed by `curveRecalc`, the segment that starts at it.
struct PathPoint {
    Point at;
    bool smooth = false;

    bool straight = false;
    Fixed tangent = 0;
    Fixed chord = 0;
    Point center;
    int radius = 0;
    Fixed startAngle = 0;  ///< Of this point, seen from the centre.
    Fixed sweep = 0;
    int length = 0;

    /// The square around the whole circle of an arc.
    Rect circle() const { return Rect::between(center, center).inflated(radius); }
};

inline constexpr size_t kStoredPathPointSize = 32;

struct MotionPath {
    std::vector<PathPoint> points;
    int length = 0;         ///< Of all segments, in pixels.
    int selected = 0;       ///< The point that is shown selected, if any.
    bool modified = false;  ///< The segments wait for `curveRecalc`.

    int count() const { return int(points.size()); }
    bool hasPoint(int index) const { return index >= 1 && index <= count(); }
    const PathPoint& point(int index) const { return points[index - 1]; }
    /// Of the segments that lead up to one of the points.
    int lengthBefore(int index) const;
};

/// From the stored form, whose segments are taken as they are.
MotionPath curveImport(ByteView stored);
/// The stored form, after `curveRecalc`.
Bytes curveExport(MotionPath& path);
/// Converts the stored form to or from the other byte order.
void curveSwapPoints(ByteSpan stored);
/// Lets the record manager do so for the paths in a file; for start-up.
void curveInstallSwapper();

/// `index` may be one more than the count. Coordinates are held to 16 bits.
bool curveInsertPoint(MotionPath& path, int index, Point at, bool smooth);
void curveDeletePoint(MotionPath& path, int index);
Point curveGetPoint(const MotionPath& path, int index);
void curveSetPoint(MotionPath& path, int index, Point at);
/// Whether a point is smooth.
bool curveGetPointValue(const MotionPath& path, int index);
void curveSetPointValue(MotionPath& path, int index, bool smooth);

/// Computes the segments and the length of a modified path, and answers whether it was modified.
bool curveRecalc(MotionPath& path);

}  // namespace loom
