// Inside this folder only: a button of the toolbar.
#pragma once

#include "platform/base/geometry.h"
#include "platform/drawing/dc_handle.h"
#include "toolkit/toolbar/toolbar.h"

namespace loom {

struct ToolbarButton {
    ToolbarItemDesc desc;
    Rect rect;
    ToolbarFace face = desc.face;
    bool enabled = true;
    bool checked = false;
    bool pressed = false;

    /// Neighbours share an edge, which belongs to neither.
    bool contains(Point point) const {
        return Rect{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom}.contains(point);
    }
    /// Takes the state of its menu item. Whether that changed its look.
    bool followMenu();
    void paint(Dc dc, bool hovered) const;
};

}  // namespace loom
