/*
 * Converts motion paths between their stored records and `MotionPath`, and edits their points.
 * Edits change only the points and set `modified`; the segment fields and the total length are
 * stale until `curveRecalc` runs, which `curveExport` does before writing. Importing instead
 * trusts the stored segments and only adds up their lengths.
 */
#include "graphics/paths/motion_path.h"

#include <algorithm>

#include "platform/base/arithmetic.h"
#include "storage/byteorder/host.h"

namespace loom {
namespace {

/// The fields of a stored point as the other byte order sees them: a pair of coordinates is one number.
constexpr size_t kSwappedFieldSizes[] = {4, 2, 2, 4, 4, 4, 2, 4, 4, 2};

// Braced initializers run from left to right, so this order is the order of the stored fields and
// must match `writePathPoint` and `kSwappedFieldSizes`.
PathPoint readPathPoint(ByteReader& in) {
    return {.at = in.point16(),
            .smooth = in.u16() != 0,
            .straight = in.u16() != 0,
            .tangent = in.i32(),
            .chord = in.i32(),
            .center = in.point16(),
            .radius = in.u16(),
            .startAngle = in.i32(),
            .sweep = in.i32(),
            .length = in.u16()};
}

void writePathPoint(ByteWriter& out, const PathPoint& point) {
    out.point16(point.at).u16(point.smooth).u16(point.straight).i32(point.tangent).i32(point.chord);
    out.point16(point.center).u16(point.radius).i32(point.startAngle).i32(point.sweep).u16(point.length);
}

// The stored form has 16 bits for each coordinate, so 40000 becomes 32767 rather than wrapping to
// a negative number.
Point storable(Point at) { return {saturate<int16_t>(at.x), saturate<int16_t>(at.y)}; }

}  // namespace

// The last point starts no segment, so for the count this gives the whole path: with lengths 10,
// 20 and 5, index 3 gives 30. Index 1 gives 0.
int MotionPath::lengthBefore(int index) const {
    int64_t sum = 0;
    for (int segment = 1; segment < index; ++segment) sum += point(segment).length;
    return saturate<int32_t>(sum);
}

MotionPath curveImport(ByteView stored) {
    MotionPath path;
    ByteReader in(stored);
    while (in.remaining() >= kStoredPathPointSize) path.points.push_back(readPathPoint(in));
    path.length = path.lengthBefore(path.count());
    return path;
}

Bytes curveExport(MotionPath& path) {
    curveRecalc(path);
    ByteWriter out;
    for (const PathPoint& point : path.points) writePathPoint(out, point);
    return out.take();
}

// The field sizes add up to 32, one stored point, and a shorter remainder stays untouched.
// Reversing twice restores the bytes, so one routine serves both directions.
void curveSwapPoints(ByteSpan stored) {
    while (stored.size() >= kStoredPathPointSize) {
        for (const size_t size : kSwappedFieldSizes) {
            std::ranges::reverse(stored.first(size));
            stored = stored.subspan(size);
        }
    }
}

void curveInstallSwapper() {
    swapSetConverter(ForeignLayout::CurvePoints, [](uint16_t, Swapper& path) {
        curveSwapPoints(path.take(path.remaining()));
        return path.error();
    });
}

// Later points move up by one, but `selected` does not follow, so a caller that shows a selection
// sets it itself.
bool curveInsertPoint(MotionPath& path, int index, Point at, bool smooth) {
    if (index < 1 || index > path.count() + 1) return false;
    path.points.insert(path.points.begin() + (index - 1), {.at = storable(at), .smooth = smooth});
    path.modified = true;
    return true;
}

void curveDeletePoint(MotionPath& path, int index) {
    if (!path.hasPoint(index)) return;
    path.points.erase(path.points.begin() + (index - 1));
    path.modified = true;
}

Point curveGetPoint(const MotionPath& path, int index) {
    return path.hasPoint(index) ? path.point(index).at : Point{};
}

void curveSetPoint(MotionPath& path, int index, Point at) {
    if (!path.hasPoint(index)) return;
    path.points[index - 1].at = storable(at);
    path.modified = true;
}

bool curveGetPointValue(const MotionPath& path, int index) {
    return path.hasPoint(index) && path.point(index).smooth;
}

void curveSetPointValue(MotionPath& path, int index, bool smooth) {
    if (!path.hasPoint(index)) return;
    path.points[index - 1].smooth = smooth;
    path.modified = true;
}

}  // namespace loom
