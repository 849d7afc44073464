#pragma once

#include "graphics/display/display_object.h"

namespace loom {

void tbSetGrid(bool shown);
bool tbGetGrid();
void tbDrawGrid(const PaintPass& pass);

void tbSetSnap(bool on);
bool tbGetSnap();
/// The point itself while snapping is off.
[[nodiscard]] Point tbSnapPoint(Point point);

}  // namespace loom
