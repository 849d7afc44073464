// The editing operations that change what links lead to.
#pragma once

#include "toolkit/commands/edit_op.h"

namespace loom {

/// `Relink`: the course's `op.secondIcon`, or all icons that share its link, to the library's `op.icon`.
bool libEditRelinkConfirm(EditOp& op);
/// `UndoRelink`.
bool libEditCleanup(EditOp& op);
/// `SetLinkName`: exchanges `op.text` with the link name of `op.icon`. With `EditOpFlag::AllSharing` the
/// course's link follows, and otherwise it breaks.
bool libEditSetLinkName(EditOp& op);

}  // namespace loom
