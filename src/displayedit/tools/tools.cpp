/*
 * Keeps the single set of tools, makes a tool when it is first asked for, and switches between
 * them. A switch ends the Pointer, then asks the current tool to end, and makes the new one
 * current if that succeeds. The hit test and the rubber band that the tools share are here too.
 */
#include <array>

#include "core/text/string_table.h"
#include "displayedit/objects/edited_list.h"
#include "displayedit/palettes/toolbox.h"
#include "displayedit/session/session.h"
#include "displayedit/tools/tool.h"
#include "graphics/screen/presentation_screen.h"
#include "toolkit/windows/child_windows.h"

namespace loom {
namespace {

constexpr int kFirstToolName = 8101;

struct Tools {
    /// Each is made when it is first used.
    std::array<std::unique_ptr<Tool>, kToolCount> made;
    ToolId current = ToolId::Pointer;
} tools;

std::unique_ptr<Tool> makeTool(ToolId id) {
    switch (id) {
    case ToolId::Pointer: return makePointerTool();
    case ToolId::Text: return makeTextTool();
    case ToolId::Polygon: return makePolygonTool();
    // Any id without a case of its own becomes a shape tool.
    default: return makeShapeTool(id);
    }
}

Tool& toolOf(ToolId id) {
    std::unique_ptr<Tool>& tool = tools.made[raw(id)];
    if (!tool) tool = makeTool(id);
    return *tool;
}

}  // namespace

bool Tool::yieldsToPointer(const ToolEvent& event) {
    if (event.ctrl || isTracking()) return false;
    const DisplayHit hit = hitTestAnywhere(event.rawPoint);
    return hit && hit.object->isSelected();
}

CursorCode Tool::cursorAt(const ToolEvent& event) {
    return yieldsToPointer(event) ? CursorCode::Arrow : CursorCode::Cross;
}

// Destroys the tools without calling end(), so a half-drawn polygon is lost, and references from
// currentTool() or pointerTool() become invalid.
void toolsReset() { tools = {}; }
Tool& currentTool() { return toolOf(tools.current); }
Tool& pointerTool() { return toolOf(ToolId::Pointer); }
ToolId tbCurrentTool() { return tools.current; }
std::string tbToolName(ToolId tool) { return strLoadText(kFirstToolName, raw(tool)); }

bool tbSelectTool(ToolId tool) {
    if (tool != ToolId::Pointer && (!dispEditCurrentIcon() || tbIsEditingLinkedIcon())) return false;
    if (pointerTool().isTracking() || currentTool().isTracking()) wndReleaseCapture();
    // Ended even when it is not current, since it may have taken a press in place of the current
    // tool.
    pointerTool().end();
    if (tool == tools.current) return true;
    if (!currentTool().end()) return false;
    tools.current = tool;
    currentTool().begin();
    // Some shapes show other handles under their own tool.
    screenInvalidateHandles(screenClientRect());
    tbInvalidate();
    return true;
}

DisplayHit hitTestAnywhere(Point point) {
    const DisplayHit hit = dispListHitTest(screenList(), point);
    // The marker stands on the screen for the edited display, so a hit on it is looked up again
    // among the edited objects, and may find none.
    return hit && tbIsEditorMarker(*hit.object) ? dispListHitTest(tbEditedList(), point) : hit;
}

void showRubberBand(const std::function<void(Dc)>& draw) {
    hideRubberBand();
    // The repaint must happen before the drawing, or it would wipe out the new band.
    screenFlushUpdates();
    draw(screenGetDC());
}

void hideRubberBand() { screenInvalidateHandles(screenClientRect()); }

}  // namespace loom
