/*
 * Measures distances between integer points and projects points onto lines, calculating in wider
 * types.
 */
#include "graphics/shapes/distance.h"

#include <cmath>

#include "platform/base/arithmetic.h"

namespace loom {

int64_t distSquared(Point a, Point b) {
    const int64_t dx = saturate<int32_t>(int64_t{b.x} - a.x);
    const int64_t dy = saturate<int32_t>(int64_t{b.y} - a.y);
    // Two differences of -2^31 give squares of 2^62 each, whose sum is one above INT64_MAX.
    return int64_t(std::min<uint64_t>(uint64_t(dx * dx) + uint64_t(dy * dy), INT64_MAX));
}

int distPoints(Point a, Point b) { return saturate<int32_t>(int64_t(std::sqrt(double(distSquared(a, b))))); }

Point distProjectOnLine(Point a, Point b, Point point) {
    if (a.y == b.y) return {point.x, a.y};
    if (a.x == b.x) return {a.x, point.y};
    const double slope = (double(b.y) - a.y) / (double(b.x) - a.x);
    const double inverse = (double(b.x) - a.x) / (double(b.y) - a.y);
    // Where the line meets its perpendicular: for (0, 0), (10, 10) and the point (10, 0), x is 10
    // / 2 = 5.
    const double x = (inverse * point.x + slope * a.x + point.y - a.y) / (inverse + slope);
    return {truncateReal(x), truncateReal(a.y + slope * (x - a.x))};
}

}  // namespace loom
