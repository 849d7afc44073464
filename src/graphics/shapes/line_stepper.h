#pragma once

#include "platform/base/geometry.h"

namespace loom {

/// Walks along a line a pixel at a time.
class LineStepper {
public:
    LineStepper(Point from, Point to);

    /// Takes a step, also beyond the end; false once the end has been passed.
    bool next();
    Point position() const { return position_; }

private:
    Point position_;
    Point straightStep_;
    Point correction_;
    int along_ = 0;
    int across_ = 0;
    int error_ = 0;
    int steps_ = 0;
};

}  // namespace loom
