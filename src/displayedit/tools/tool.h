#pragma once

// What a tool is told, and what tools share.

#include <functional>
#include <memory>

#include "core/input/key_codes.h"
#include "displayedit/tools/tools.h"
#include "graphics/display/display_list.h"
#include "toolkit/cursors/cursor_ref.h"

namespace loom {

struct ToolEvent {
    Point point;  ///< Snapped to the grid.
    Point rawPoint;
    bool shift = false;
    bool ctrl = false;
    bool doubleClick = false;
};

class Tool {
public:
    virtual ~Tool() = default;

    virtual void begin() {}
    /// False refuses.
    virtual bool end() { return true; }

    virtual void press(const ToolEvent&) = 0;
    virtual void move(const ToolEvent&) = 0;
    virtual void release(const ToolEvent&) = 0;
    /// While it is, it gets all mouse input, and the editor's own keys do nothing.
    virtual bool isTracking() const = 0;

    /// Whether the Pointer is to take a press there in its place: by default, one on a selected object.
    virtual bool yieldsToPointer(const ToolEvent& event);
    virtual CursorCode cursorAt(const ToolEvent& event);

    /// These answer whether they used it.
    virtual bool key(KeyCode) { return false; }
    virtual bool type(std::string_view /*characters*/) { return false; }
};

std::unique_ptr<Tool> makePointerTool();
std::unique_ptr<Tool> makeTextTool();
/// For the lines, the ellipse and the rectangles.
std::unique_ptr<Tool> makeShapeTool(ToolId tool);
std::unique_ptr<Tool> makePolygonTool();

/// Leaves the Pointer current and drops whatever a tool was doing.
void toolsReset();
Tool& currentTool();
Tool& pointerTool();

/// Delete, Backspace, Tab and the arrows. False for another key.
bool tbEditorKeys(KeyCode key);

/// The object of the edited icon, or of another, whose handle or body is at the point.
DisplayHit hitTestAnywhere(Point point);

/// Draws over the presentation what is being dragged, in place of the previous band. A band is never drawn
/// twice to take it away: the window is painted afresh from its buffer, so nothing can stay behind.
void showRubberBand(const std::function<void(Dc)>& draw);
void hideRubberBand();

}  // namespace loom
