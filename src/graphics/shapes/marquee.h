#pragma once

#include "core/time/timer_tasks.h"
#include "platform/base/geometry.h"
#include "platform/windows/window_handle.h"

namespace loom {

/// The moving dotted rectangle of a drag selection, in a window's client coordinates. It shows as long as
/// the object lives, and leaves the window as it found it.
class Marquee {
public:
    Marquee(Window window, Point anchor, Point corner);
    Marquee(const Marquee&) = delete;
    Marquee& operator=(const Marquee&) = delete;
    ~Marquee();

    /// Runs the timer tasks that are due, which keeps the dots moving, and moves the corner.
    void moveTo(Point corner);
    Rect rect() const { return Rect::between(anchor_, corner_); }

private:
    void step();

    Window window_;
    Point anchor_;
    Point corner_;
    int phase_ = 0;
    TaskId task_ = TaskId::None;
};

}  // namespace loom
