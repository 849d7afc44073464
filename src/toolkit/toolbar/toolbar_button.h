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

    /// The points strictly inside the rectangle. A button shares its right edge with the next one's left
    /// edge, so that column is the first button's.
    bool contains(Point point) const {
        return Rect{rect.left + 1, rect.top + 1, rect.right, rect.bottom}.contains(point);
    }
    /// Takes the state of its menu item. Whether that changed its look.
    bool followMenu();
    void paint(Dc dc, bool hovered) const;
};

}  // namespace loom
