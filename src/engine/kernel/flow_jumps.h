#pragma once

// A jump leaves every icon up to the lowest one that also holds the target, and enters those from there
// down. A framework on the way first runs its exit or entry pane, so a jump may take many steps. Scripts
// do not call these: see pending_action.h.

#include "engine/kernel/icon_executor.h"

namespace loom {

/// Drops what an earlier jump has left to do.
void exJumpTo(IconId target, FlowFlags mode);

/// Calls a response whose branching is Return, and jumps to any other icon.
void exGoTo(IconId target, FlowFlags mode);

/// Calls a page by way of its framework's entry pane.
void exFrameworkCallPage(IconId page);
/// Leaves a framework by way of its exit pane, or returns from the call of its page.
void exFrameworkExit(IconId framework);

/// The variables `NavFrom`, `NavTo` and `Navigating`, which are set while a pane runs for a jump.
IconId exNavFrom();
IconId exNavTo();
int exNavigating();

}  // namespace loom
