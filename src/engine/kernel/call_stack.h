#pragma once

// Perpetual responses and pages can be called: the kernel's position is kept, and taken up again when
// the called flow returns.

#include <string>

#include "core/ids.h"

namespace loom {

void exCallResponse(IconId icon, bool countsAsTry);

/// False, and no change, unless the newest call is that of the icon and its caller still exists.
bool exReturnFromCall(IconId icon);

/// For a called response that does not branch with Return: ends the call and goes to its interaction.
void exReturnAndJump(IconId icon);

struct Call {
    IconId caller{};
    IconId called{};
};

/// 0 is the newest; null ids when there are not that many.
Call exCallFrame(int depth);
int exCallDepth();

/// The caller when the newest call is that of the icon.
IconId exCalledFrom(IconId icon);
bool exIsOnCallStack(IconId icon);
/// A line for each call, the newest first.
std::string exCallStackText();

}  // namespace loom
