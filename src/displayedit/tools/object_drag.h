#pragma once

#include "displayedit/objects/edited_list.h"
#include "displayedit/tools/tool.h"

namespace loom {

/// The moving or resizing of the selected objects, from the first move of the mouse on. It is one undo step.
class ObjectDrag {
public:
    /// `handle` is the part of `grabbed` that was pressed at `start`.
    ObjectDrag(DisplayObjectId grabbed, ObjectHandle handle, Point start);

    void showOutlines(const ToolEvent& event) const;
    void moveObjects(const ToolEvent& event) const;
    /// Leaves the objects where they are now; an image shown as-is that the author keeps so goes back to its
    /// size.
    void finish() const;

private:
    struct Dragged {
        DisplayObjectPtr object;
        Rect start;
    };

    BoundsChange changeOf(const Dragged& dragged, const ToolEvent& event) const;
    BoundsChange resized(const Dragged& dragged, const ToolEvent& event) const;

    /// The Toolbox tells where the grabbed object goes.
    void showGrabbed(const ToolEvent& event) const;

    std::vector<Dragged> objects_;
    DisplayObjectId grabbed_;
    ObjectHandle handle_;
    Point start_;
};

}  // namespace loom
