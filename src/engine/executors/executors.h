#pragma once

// The executors of the icons that need no responses, and what their clocks and buttons tell them.

#include "engine/kernel/icon_executor.h"

namespace loom {

IconExecutor& displayExecutor();
IconExecutor& motionExecutor();
IconExecutor& eraseExecutor();
IconExecutor& waitExecutor();
IconExecutor& mapExecutor();
IconExecutor& decisionExecutor();
IconExecutor& frameworkExecutor();
/// For Movie icons whose movie a driver plays.
IconExecutor& movieExecutor();
IconExecutor& spriteExecutor();
/// For Video icons: the player that the video settings name plays them.
IconExecutor& videoExecutor();

/// The Continue button of a Wait icon was pressed, or its time is up.
void exWaitEnd(IconId wait);

/// Makes every path unused again.
void exDecisionResetPaths(IconId decision);
/// Leaves the path that the flow is in, and then the Decision.
void exDecisionTimeIsUp(IconId decision);

}  // namespace loom
