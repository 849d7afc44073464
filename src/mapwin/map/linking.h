// Taking icons off a flowline and putting them back, with all that must hear of it.
#pragma once

#include "mapwin/map/place.h"
#include "toolkit/commands/edit_op.h"

namespace loom {

/// Tells the running piece and the windows, and unlinks the icon. The marks are the caller's.
void mapUnlinkIcon(IconId icon);
/// Deletes it for good, with everything in it: its windows, references and marks go, and the undo record.
void mapDeleteIcon(IconId icon);
/// Links it and fits it to its new parent. The marks are the caller's.
void mapRelinkIcon(IconId icon, const MapPlace& place);

/// Gives a newly linked icon the settings of the response or path before it, or takes those that it had
/// away. True when it is a response that had none to copy, so that the author should choose its type.
bool mapFitToParent(IconId icon);
/// Shows a newly linked icon and tells the running piece.
void mapAfterLink(IconId icon);

/// The operation `Move`: takes `op.icon` to `op.dropPoint` in `op.window`, or as an undo back.
bool mapMoveSelection(EditOp& op);

}  // namespace loom
