/*
 * Gives a meaning to keys that the current tool has not used: deleting, selecting the next object,
 * or nudging by one unit. False leaves the key unhandled.
 */
#include "displayedit/commands/edit_commands.h"
#include "displayedit/objects/edited_list.h"
#include "displayedit/objects/editor_undo.h"
#include "displayedit/session/session.h"
#include "displayedit/tools/tool.h"

namespace loom {
namespace {

void tbSelectNext() {
    const DisplayList& list = tbEditedList();
    if (list.empty()) return;
    const ObjectRefs selected = tbSelectedEdited();
    // Counts from the last selected object and wraps around: with three objects, index 2 leads to
    // (2 + 1) % 3 = 0.
    const size_t next = selected.empty() ? 0 : (*list.indexOf(selected.back()->id()) + 1) % list.size();
    tbSelectAllInList(list, false);
    tbSelectObject(list[next], true);
}

bool tbNudgeSelected(Point by) {
    for (const DisplayObjectPtr& object : tbSelectedAnywhere()) tbMoveObject(*object, by);
    // Closed after the loop, so that one undo takes back the nudge of all the objects.
    tbUndoCloseStep();
    return true;
}

}  // namespace

bool tbEditorKeys(KeyCode key) {
    // The arrow keys do not ask for this, as a linked picture may still be moved.
    const bool changeable = tbIsEditing() && !tbIsEditingLinkedIcon();
    switch (key & ~kKeyCapsLock) {
    case '\b':
    case virtualKeyCode(VirtualKey::Delete):
        if (changeable) tbClear();
        return changeable;
    case '\t':
        if (changeable) tbSelectNext();
        return changeable;
    case virtualKeyCode(VirtualKey::Left): return tbNudgeSelected({-1, 0});
    case virtualKeyCode(VirtualKey::Up): return tbNudgeSelected({0, -1});
    case virtualKeyCode(VirtualKey::Right): return tbNudgeSelected({1, 0});
    case virtualKeyCode(VirtualKey::Down): return tbNudgeSelected({0, 1});
    default: return false;
    }
}

}  // namespace loom
