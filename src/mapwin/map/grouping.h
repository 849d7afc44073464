// Group makes a Map of a run of icons; Ungroup puts a Map's contents in its place.
#pragma once

#include "toolkit/commands/edit_op.h"

namespace loom {

/// The first selected icon of the active map window when the selection can be grouped; otherwise null.
IconId mapActiveSelectionIsRun();
/// The Map that Ungroup would take apart, of the operation's selection or else of the active window's.
IconId mapSelectedMap(const EditOp* op = nullptr);
/// Also true of a Map that holds nothing at all.
bool mapCannotUngroup(const EditOp* op = nullptr);

bool mapGroup(EditOp& op);
bool mapUngroup(EditOp& op);

enum class Retargeting : bool { AllReferences, DestinationsOnly };
/// Makes the icons that refer to `from` refer to `to`.
void mapRetargetReferences(IconId from, IconId to, Retargeting which);

}  // namespace loom
