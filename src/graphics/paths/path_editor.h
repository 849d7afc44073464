#pragma once

#include <optional>
#include <vector>

#include "graphics/paths/motion_path.h"
#include "platform/drawing/dc_handle.h"

namespace loom {

/// What an author does to a motion path on the screen: a click on the path adds a point, a drag moves one,
/// and a double click makes one smooth or sharp.
class PathEditor {
public:
    /// What a step of the editing asks of the screen.
    struct Changes {
        std::vector<Rect> repaint;    ///< The path is to be drawn here again.
        std::vector<Rect> uncovered;  ///< So is everything behind it.
    };

    explicit PathEditor(MotionPath path = {});

    /// After a change from outside, call `refresh`.
    MotionPath& path() { return path_; }
    const MotionPath& path() const { return path_; }
    const Rect& bounds() const { return bounds_; }
    bool dragging() const { return drag_.has_value(); }

    /// While a point is dragged, only that point and where it came from.
    void draw(Dc dc) const;

    // Each gives nothing when the event is not for the path.
    std::optional<Changes> mouseDown(Point point, bool doubleClick);
    std::optional<Changes> mouseMove(Point point);
    std::optional<Changes> mouseUp(Point point);

    /// Brings the segments and bounds of a modified path up to date; nothing when it is not modified.
    std::optional<Changes> refresh();

private:
    struct Drag {
        Point start;
        Point current;
    };

    Point draggedPosition() const;

    MotionPath path_;
    Rect bounds_;
    std::optional<Drag> drag_;
};

}  // namespace loom
