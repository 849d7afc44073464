#pragma once

// The editor keeps one step. An entry is a function that takes a change back and records its own inverse
// while it does, so a second Undo redoes.

#include <functional>

#include "graphics/display/display_object.h"

namespace loom {

/// The first entry after a step was closed begins a new step, in place of the old one.
void tbUndoAdd(std::function<void()> takeBack);
/// Begins a move or resize of an object of either list.
void tbUndoRecordGeometry(DisplayObject& object);
/// A step that has entries marks the display as changed. Inside a `TbUndoOneStep` the step stays open.
void tbUndoCloseStep();
void tbUndoForget();
/// Changes whenever the step is replaced or forgotten.
uint32_t tbUndoGeneration();

bool tbCanUndo();
void tbUndo();

/// Keeps the step open while it lives, so that one Undo takes back everything done meanwhile; closes it at
/// its end.
class [[nodiscard]] TbUndoOneStep {
public:
    TbUndoOneStep();
    TbUndoOneStep(const TbUndoOneStep&) = delete;
    TbUndoOneStep& operator=(const TbUndoOneStep&) = delete;
    ~TbUndoOneStep();
};

}  // namespace loom
