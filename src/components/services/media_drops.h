#pragma once

// Windows that take drops through the media services: each registered window has its drop target, which
// is given what is dropped on the window or inside it as a data object of the media services. The
// program's own windows have the program's targets (`drop_target.h`), a plug-in's windows its plug-in's.

#include <courseloom/plugin.h>

#include <optional>

#include "platform/windows/file_drops.h"

namespace loom {

/// `KOV_E_WRONG_STATE` for a window that has a target already, for a plug-in's target on one of the
/// program's own drop windows and for the program's target on another window; `KOV_E_BAD_ARGUMENT` for no
/// window or no target.
KovResult mediaDropRegister(Window window, KovDropTarget* target, KovDropToken* token);
KovResult mediaDropRevoke(KovDropToken token);

/// Files dragged over a registered window, or one inside it, are told to its target: on the first position
/// there it enters, then it hears each move, and it leaves when the drag goes elsewhere. Whether a drop
/// there would be taken; none when the drag is over no registered window.
std::optional<bool> mediaDragToTarget(const FileDrag& drag);

/// The drop goes to the target of the nearest registered window under it, which has heard the drag enter
/// unless the files came without one; then it hears the enter first, and a plug-in's a move as well.
/// Whether the target took it; none when no such window is there.
std::optional<bool> mediaDropToTarget(const DroppedFiles& drop);

/// Lets every target go; at the end of plug-in hosting.
void mediaDropsShutDown();

}  // namespace loom
