#pragma once

// Perpetual responses and pages can be called: the kernel's position is kept, and taken up again when
// the called flow returns.

#include <string>

#include "core/ids.h"

namespace loom {

/// Whether the icon is a response whose branching is Return.
bool exReturnsWhenDone(IconId icon);

void exCallResponse(IconId icon, bool countsAsTry);

/// False, and no change, unless the newest call is that of the icon and its caller still exists.
bool exReturnFromCall(IconId icon);

/// For a called response that does not branch with Return: ends the call and goes to its interaction.
void exReturnAndJump(IconId icon);

// For a jump out of a called flow. They concern only the newest call.

/// Forgets the call without going back.
void exDropCall(IconId icon);
/// Whether `other` is a perpetual response of the same interaction, or a page of the same framework.
bool exCanTakeOverCall(IconId called, IconId other);
void exHandOverCall(IconId called, IconId other);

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
