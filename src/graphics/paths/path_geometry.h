#pragma once

// Places on a motion path whose segments are up to date. A position is a fraction of the path's length.

#include <optional>

#include "graphics/paths/motion_path.h"

namespace loom {

/// (0, 0) on an empty path; the last point for a position beyond the end.
Point curvePointAt(const MotionPath& path, Fixed position);
/// The position of a point that lies on or near a segment; `kFixedOne` when there is no such segment.
Fixed curvePositionOf(const MotionPath& path, Point point, int segment);

struct PathPlace {
    int segment = 0;
    Point point;
};

/// The nearest place of all. On an empty path it is the point itself, on segment 0.
PathPlace curveNearestSegment(const MotionPath& path, Point point);
/// The index of the nearest point; 0 for an empty path.
int curveNearestVertex(const MotionPath& path, Point point);

enum class PathReach { BeforeStart, Within, PastEnd };

struct FollowedPlace : PathPlace {
    PathReach reach = PathReach::Within;
};

/// The nearest place that is reached by following the path from a segment, for an object that is dragged
/// along it and must not jump to where the path passes again.
FollowedPlace curveNearestPoint(const MotionPath& path, Point point, int fromSegment);

struct PathHit {
    bool onPoint = false;
    int index = 0;  ///< Of the point, or else of the segment.
    Point point;
};

/// A point within 5 pixels, or else a segment within 3.
std::optional<PathHit> curveHitTest(const MotionPath& path, Point point);

/// What the mark of a point may cover.
constexpr Rect curveMarkBounds(Point at) { return Rect::between(at, at).inflated(10); }
/// Around the segments and the marks; all zero for an empty path.
Rect curveBounds(const MotionPath& path);

}  // namespace loom
