/*
 * Holds one undo step, a list of functions that are run from the last to the first. Closing the
 * step marks the display as changed but keeps the entries for Undo; the next entry then replaces
 * them. tbUndo moves the entries out before it runs them, so that the inverses they record gather
 * in a new step.
 */
#include "displayedit/objects/editor_undo.h"

#include <utility>
#include <vector>

#include "displayedit/objects/edited_list.h"
#include "displayedit/session/session.h"
#include "displayedit/typing/text_in_edit.h"
#include "engine/presentation/presentation_window.h"
#include "toolkit/windows/child_windows.h"

namespace loom {
namespace {

struct UndoStep {
    std::vector<std::function<void()>> entries;
    bool open = false;
    uint32_t generation = 0;
} step;

/// How many `TbUndoOneStep` keep the step open.
int heldOpen = 0;

void endStep() {
    if (std::exchange(step.open, false)) dispEditSetDirty();
}

}  // namespace

void tbUndoAdd(std::function<void()> takeBack) {
    if (!step.open) tbUndoForget();
    step.open = true;
    step.entries.push_back(std::move(takeBack));
}

void tbUndoRecordGeometry(DisplayObject& object) {
    object.beginChange([](GeometryUndo geometry) {
        tbUndoAdd([geometry] {
            // Looked up by id when it runs, since the object may be gone by then; in that case the
            // entry does nothing.
            DisplayObject* changed = tbSelectById(geometry.id);
            if (!changed) return;
            // Recorded before the restore, so that the present geometry becomes the redo.
            tbUndoRecordGeometry(*changed);
            changed->restoreGeometry(geometry);
            tbEndGeometryChange(*changed);
        });
    });
}

void tbUndoCloseStep() {
    if (heldOpen == 0) endStep();
}

void tbUndoForget() {
    endStep();
    step = {.generation = step.generation + 1};
}

uint32_t tbUndoGeneration() { return step.generation; }

bool tbCanUndo() { return !step.entries.empty() && simGetWindow() && wndActiveChild() == simGetWindow(); }

void tbUndo() {
    const auto entries = std::move(step.entries);
    tbUndoForget();
    if (!tbHasEditText()) tbDeselectAll();
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) (*entry)();
    tbRefitGroups();
    tbUndoCloseStep();
    tbShowChanges();
}

TbUndoOneStep::TbUndoOneStep() { ++heldOpen; }

TbUndoOneStep::~TbUndoOneStep() {
    if (--heldOpen == 0) tbUndoCloseStep();
}

}  // namespace loom
