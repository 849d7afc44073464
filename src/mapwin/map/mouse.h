// The mouse in a map window.
#pragma once

#include "core/input/input_queries.h"

namespace loom {

void mapMouseDown(const MouseEventRecord& event);
void mapMouseMove(const MouseEventRecord& event);
void mapMouseUp(const MouseEventRecord& event);
/// Ends whatever a press has begun, as when the capture is lost.
void mapMouseCancel();

/// The rubber band: toggles the icons whose pictures meet a rectangle.
void mapSelectInRect(Window window, const Rect& rect);

}  // namespace loom
