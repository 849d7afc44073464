/*
 * Computes where a dragged point goes when proportions or angles are held, from its arguments
 * alone.
 */
#include "displayedit/tools/constraints.h"

#include <algorithm>
#include <cstdlib>

namespace loom {
namespace {

constexpr int64_t kLongestSide = INT16_MAX;

int inDirectionOf(int distance, int64_t length) {
    return int(std::min(length, kLongestSide)) * (distance < 0 ? -1 : 1);
}

}  // namespace

Point constrainProportions(Point from, Point to, Size proportions) {
    if (proportions.empty()) return to;
    const Point moved = to - from;
    const int64_t across = int64_t(std::abs(moved.x)) * proportions.height;
    const int64_t down = int64_t(std::abs(moved.y)) * proportions.width;
    // Cross products compare the sides without rounding. From (0, 0) to (40, 10) at 2 by 1, 40
    // exceeds 20, so y becomes 40 / 2 = 20.
    if (across > down) return {to.x, from.y + inDirectionOf(moved.y, across / proportions.width)};
    return {from.x + inDirectionOf(moved.x, down / proportions.height), to.y};
}

Point constrainAngle(Point from, Point to) {
    const int across = std::abs(to.x - from.x);
    const int down = std::abs(to.y - from.y);
    // (40, 10) becomes level, while (30, 20) goes to (30, 30).
    if (2 * down < across) return {to.x, from.y};
    if (2 * across < down) return {from.x, to.y};
    return constrainProportions(from, to);
}

}  // namespace loom
