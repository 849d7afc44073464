/*
 * Steps along the longer axis and moves sideways whenever the accumulated error exceeds that
 * axis's length.
 */
#include "graphics/shapes/line_stepper.h"

#include <cstdlib>
#include <utility>

namespace loom {

LineStepper::LineStepper(Point from, Point to)
    : position_(from),
      straightStep_{to.x < from.x ? -1 : 1, 0},
      correction_{0, to.y < from.y ? -1 : 1},
      along_(std::abs(to.x - from.x)),
      across_(std::abs(to.y - from.y)) {
    if (along_ < across_) {
        std::swap(straightStep_, correction_);
        std::swap(along_, across_);
    }
    error_ = along_ / 2;
}

bool LineStepper::next() {
    position_ += straightStep_;
    error_ += across_;
    if (error_ > along_) {
        error_ -= along_;
        position_ += correction_;
    }
    // From (0, 0) to (4, 2) the fourth call reaches the end and still gives true; the fifth gives
    // false, already beyond it.
    return ++steps_ <= along_;
}

}  // namespace loom
