#pragma once

// Frames and separators in the colours of the desktop style.

#include <optional>

#include "platform/drawing/dc.h"

namespace loom {

struct Frame3D {
    bool raised = false;      ///< As a button; otherwise sunken, as a field.
    bool emphasized = false;  ///< With dark lines.
    bool doubled = false;     ///< Two pixels wide.
};

void draw3DFrame(Dc dc, const Rect& rect, Frame3D frame);
/// Also fills the inside.
void draw3DRect(Dc dc, const Rect& rect, Frame3D frame, std::optional<Color> fill);
/// An etched line along the left or the top edge.
void drawShadowLine(Dc dc, const Rect& rect, bool vertical);

}  // namespace loom
