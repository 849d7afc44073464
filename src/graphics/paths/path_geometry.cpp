/*
 * Turns points into places on a motion path and back by measuring against its segments, which are
 * straight lines or circular arcs. Segment n runs from point n to point n + 1, counted from 1. The
 * searches share one step, which finds the nearest place on a single segment and tells whether the
 * target lies before, within or past it. The stored lengths, centres and sweeps are taken as they
 * are, so curveRecalc must have run after a change of the points.
 */
#include "graphics/paths/path_geometry.h"

#include <cstdlib>

#include "graphics/paths/path_math.h"
#include "graphics/shapes/distance.h"

namespace loom {
namespace {

constexpr int kPointHitDistance = 5;
constexpr int kSegmentHitDistance = 3;

// Angle zero points along positive y, hence the sine for x and the cosine for y; the centre and
// start angle are fitted by the same convention.
Point pointOnArc(const PathPoint& arc, Fixed turned) {
    const Fixed angle = wrapAdd(arc.startAngle, turned);
    return arc.center +
           Point{scaledByFixed(arc.radius, fixedSin(angle)), scaledByFixed(arc.radius, fixedCos(angle))};
}

/// How far the direction of a point is turned from an arc's start, counted around the arc's middle.
Fixed turnTo(const PathPoint& arc, Point point) {
    // The result lies within half a turn of the arc's middle, which splits the gap outside the arc
    // evenly between its ends. With a sweep of 90 degrees the middle is 45, so it runs from -135
    // to 225: below 0 is before the start, above 90 past the end.
    return fixedAngleNear(wrapSub(angleFromTo(arc.center, point), arc.startAngle), arc.sweep / 2);
}

FollowedPlace nearestOnLine(Point from, Point to, int segment, Point point) {
    const Point foot = distProjectOnLine(from, to, point);
    // The margin takes up the rounding of the foot, and a horizontal or vertical segment has a
    // rectangle without height or width.
    if (Rect::between(from, to).inflated(1).contains(foot)) return {{segment, foot}, PathReach::Within};
    if (distSquared(point, from) < distSquared(point, to)) return {{segment, from}, PathReach::BeforeStart};
    return {{segment, to}, PathReach::PastEnd};
}

FollowedPlace nearestOnArc(const PathPoint& arc, int segment, Point point) {
    const Fixed turned = turnTo(arc, point);
    if (turned >= std::min(0, arc.sweep) && turned <= std::max(0, arc.sweep))
        return {{segment, pointOnArc(arc, turned)}, PathReach::Within};
    if ((turned < 0) != (arc.sweep < 0)) return {{segment, pointOnArc(arc, 0)}, PathReach::BeforeStart};
    return {{segment, pointOnArc(arc, arc.sweep)}, PathReach::PastEnd};
}

FollowedPlace curveSegmentNearest(const MotionPath& path, int segment, Point point) {
    const PathPoint& from = path.point(segment);
    return from.straight ? nearestOnLine(from.at, path.point(segment + 1).at, segment, point)
                         : nearestOnArc(from, segment, point);
}

Point pointAlong(const PathPoint& from, Point to, int distance) {
    if (from.length == 0) return from.at;
    const Fixed share = fixedDiv(distance, from.length);
    if (!from.straight) return pointOnArc(from, fixedMul(share, from.sweep));
    const Point span = to - from.at;
    return {wrapAdd(from.at.x, scaledByFixed(span.x, share)),
            wrapAdd(from.at.y, scaledByFixed(span.y, share))};
}

// Compares squares and excludes the limit itself: an offset of (3, 4) gives 25 and misses at
// distance 5.
bool isWithin(int distance, Point a, Point b) { return distSquared(a, b) < distance * distance; }

}  // namespace

Point curvePointAt(const MotionPath& path, Fixed position) {
    if (position == 0) return curveGetPoint(path, 1);
    // With segments of 100 and 50, a position of 0.8 is 120 along: the first segment takes off
    // 100, and the place is 20 into the second.
    int distance = scaledByFixed(path.length, position);
    for (int segment = 1; segment < path.count(); ++segment) {
        const PathPoint& from = path.point(segment);
        if (distance < from.length) return pointAlong(from, path.point(segment + 1).at, distance);
        distance -= from.length;
    }
    return curveGetPoint(path, path.count());
}

Fixed curvePositionOf(const MotionPath& path, Point point, int segment) {
    segment = std::max(segment, 1);
    if (segment >= path.count() || path.length == 0) return kFixedOne;
    const PathPoint& from = path.point(segment);
    const int64_t within = from.straight ? distPoints(from.at, point)
                                         : std::abs(int64_t{scaledByFixed(from.radius, turnTo(from, point))});
    return saturate<Fixed>((path.lengthBefore(segment) + within) * kFixedOne / path.length);
}

PathPlace curveNearestSegment(const MotionPath& path, Point point) {
    if (path.count() == 0) return {0, point};
    if (path.count() == 1) return {1, path.point(1).at};
    PathPlace best = curveSegmentNearest(path, 1, point);
    for (int segment = 2; segment < path.count(); ++segment) {
        const PathPlace place = curveSegmentNearest(path, segment, point);
        // A tie keeps the earlier segment, as at a point that two segments share.
        if (distSquared(place.point, point) < distSquared(best.point, point)) best = place;
    }
    return best;
}

int curveNearestVertex(const MotionPath& path, Point point) {
    if (path.points.empty()) return 0;
    const auto distance = [&](const PathPoint& vertex) { return distSquared(vertex.at, point); };
    return int(std::ranges::min_element(path.points, {}, distance) - path.points.begin()) + 1;
}

FollowedPlace curveNearestPoint(const MotionPath& path, Point point, int fromSegment) {
    if (path.count() < 2) return {{1, point}, PathReach::PastEnd};
    const int lastSegment = path.count() - 1;
    int segment = std::clamp(fromSegment, 1, lastSegment);
    for (PathReach previous = PathReach::Within;;) {
        const FollowedPlace place = curveSegmentNearest(path, segment, point);
        // One segment sent the search on and the next sends it back, so the nearest place is the
        // point they share. Stopping here also keeps the walk in one direction, so it visits no
        // segment twice.
        const bool turnsBack = previous != PathReach::Within && previous != place.reach;
        if (place.reach == PathReach::Within || turnsBack) return {{segment, place.point}, PathReach::Within};

        const bool forward = place.reach == PathReach::PastEnd;
        if (segment == (forward ? lastSegment : 1))
            return {{segment, path.point(forward ? path.count() : 1).at}, place.reach};
        segment += forward ? 1 : -1;
        previous = place.reach;
    }
}

std::optional<PathHit> curveHitTest(const MotionPath& path, Point point) {
    if (path.points.empty()) return std::nullopt;
    const int vertex = curveNearestVertex(path, point);
    const Point corner = path.point(vertex).at;
    // Points come first, so that one can be grabbed even where a segment is nearer.
    if (isWithin(kPointHitDistance, corner, point)) return PathHit{true, vertex, corner};
    const PathPlace place = curveNearestSegment(path, point);
    if (isWithin(kSegmentHitDistance, place.point, point)) return PathHit{false, place.segment, place.point};
    return std::nullopt;
}

Rect curveBounds(const MotionPath& path) {
    Rect bounds;
    for (int index = 1; index <= path.count(); ++index) {
        const PathPoint& point = path.point(index);
        bounds = bounds.united(curveMarkBounds(point.at));
        // A straight segment lies between the marks of its ends.
        if (index < path.count() && !point.straight) bounds = bounds.united(point.circle().inflated(1));
    }
    return bounds;
}

}  // namespace loom
