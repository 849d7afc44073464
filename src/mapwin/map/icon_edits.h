// Small changes to icons that are made in the map itself.
#pragma once

#include "toolkit/commands/edit_op.h"

namespace loom {

/// What `titleSet` must be given to bring the present title back: nothing for a generated one.
std::string mapOwnTitle(IconId icon);

// Editing operations. Each leaves in `op` what the icons had before, and so undoes itself.
bool mapRenameIcon(EditOp& op);
bool mapDescribeIcon(EditOp& op);
bool mapColorIcons(EditOp& op);

/// Ctrl+click on the arrow under an attached icon, and on the mark before a response's title.
void mapCycleBranching(IconId attached);
void mapCycleResponseStatus(IconId response);

}  // namespace loom
