#pragma once

// An Interaction icon shows its content, sets up its responses and waits. When one of them is matched the
// flow runs through it, and then does what its branch option says.

#include "engine/kernel/icon_executor.h"

namespace loom {

IconExecutor& interactionExecutor();

/// Leads the flow into a response: as a branch of the waiting interaction, by a call or by a jump. False
/// when it would have to be called and has not yet returned from its last call.
bool exMatchResponse(IconId response, bool fromUser);

/// For `ObjectMatched`, before a Hot Object or Target Area response is entered.
void exNoteObjectMatched(IconId response, IconId object);

/// The current icon if it is an Interaction that waits for a response; otherwise the null id.
IconId exWaitingInteraction();

/// Its content, its drawing and its match marks, through its erase transition.
void exEraseInteractionDisplay(IconId interaction);

/// What a response has shown because the pointer is in its area stays until the pointer leaves. This
/// erases it.
void exReleaseHeldInteraction();
/// For a new run: erases nothing.
void exForgetHeldInteraction();

}  // namespace loom
