// Fits circular arcs to each run of smooth points, so that neighbouring arcs share their tangent.

#include <cstdlib>

#include "graphics/paths/motion_path.h"
#include "graphics/paths/path_math.h"
#include "graphics/shapes/distance.h"

namespace loom {
namespace {

/// Smooth points together with the point before and the point after them.
using PointRun = std::span<PathPoint>;

/// A segment that leaves its chord by no more than this, about 3 degrees, is straight.
constexpr Fixed kStraightBend = 3428;
/// The bits that the chords lose in the sum for the first tangent.
constexpr int kChordShift = 6;

/// The direction in which the arc from a point arrives at the next.
Fixed tangentAfter(const PathPoint& point) { return wrapSub(wrapMul(2, point.chord), point.tangent); }

/// The direction at the start that bends the run's arcs least.
Fixed startTangentOf(PointRun run) {
    const int segments = int(run.size()) - 1;
    if (segments < 2) return run[0].chord;
    int64_t sum = 0;
    for (int i = 0; i < segments; ++i) {
        const int64_t weight = 4 * (segments - 1 - i) + 2;
        sum += (i % 2 == 0 ? weight : -weight) * (run[i].chord >> kChordShift);
    }
    return Fixed(sum / segments << (kChordShift - 1));
}

void computeTangents(PointRun run) {
    run[0].tangent = startTangentOf(run);
    for (size_t i = 1; i + 1 < run.size(); ++i) run[i].tangent = tangentAfter(run[i - 1]);
}

/// Each chord is counted in the turn of the circle that the path before it is heading for.
void computeChords(PointRun run) {
    for (size_t i = 0; i + 1 < run.size(); ++i) {
        if (i > 0) computeTangents(run.first(i + 1));
        const Fixed heading = i > 0 ? tangentAfter(run[i - 1]) : 0;
        run[i].chord = fixedAngleNear(angleFromTo(run[i].at, run[i + 1].at), heading);
    }
}

void makeStraight(PathPoint& from, Point to) {
    from.straight = true;
    from.length = saturate<uint16_t>(distPoints(from.at, to));
}

/// False when the arc would be all but straight, or too large for the stored form.
bool makeArc(PathPoint& from, Point to) {
    const Fixed bend = fixedAngleNear(wrapSub(from.tangent, from.chord), 0);
    const Fixed sine = fixedSin(bend);
    if (std::abs(bend) <= kStraightBend || sine == 0) return false;

    // The sign of the radius tells on which side of the path the centre lies.
    const int64_t radius = int64_t{distPoints(from.at, to)} * (kFixedOne / 2) / sine;
    if (std::abs(radius) > INT16_MAX) return false;
    const Point center = from.at + Point{-scaledByFixed(radius, fixedCos(from.tangent)),
                                         scaledByFixed(radius, fixedSin(from.tangent))};
    if (center != Point{int16_t(center.x), int16_t(center.y)}) return false;

    from.straight = false;
    from.center = center;
    from.radius = std::abs(radius);
    from.startAngle = wrapAdd(from.tangent, radius > 0 ? kFixedQuarterCircle : -kFixedQuarterCircle);
    from.sweep = -2 * bend;
    from.length = saturate<uint16_t>(scaledByFixed(from.radius, std::abs(from.sweep)));
    return true;
}

void fitRun(PointRun run) {
    computeChords(run);
    computeTangents(run);
    for (size_t i = 0; i + 1 < run.size(); ++i) {
        if (!makeArc(run[i], run[i + 1].at)) makeStraight(run[i], run[i + 1].at);
    }
}

}  // namespace

bool curveRecalc(MotionPath& path) {
    if (!std::exchange(path.modified, false)) return false;
    const PointRun points = path.points;
    for (size_t first = 0; first + 1 < points.size();) {
        size_t last = first + 1;
        while (points[last].smooth && last + 1 < points.size()) ++last;
        if (points[first].smooth || points[first + 1].smooth) {
            fitRun(points.subspan(first, last - first + 1));
        } else {
            points[first].tangent = 0;
            makeStraight(points[first], points[last].at);
        }
        first = last;
    }
    path.length = path.lengthBefore(path.count());
    return true;
}

}  // namespace loom
