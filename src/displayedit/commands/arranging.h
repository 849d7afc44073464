#pragma once

// The Modify menu's commands for the selected objects. Each is one undo step.

#include <cstdint>

namespace loom {

void tbGroup();
void tbUngroup();
/// The objects keep their order among themselves.
void tbBringToFront();
void tbSendToBack();

/// In the order of the palette's cells.
enum class Alignment : uint8_t { Left = 1, Top, CenterX, CenterY, Right, Bottom, SpreadX, SpreadY };
/// Also moves the selected objects of other icons.
void tbAlign(Alignment how);

}  // namespace loom
