#pragma once

// Telling all responses of an interaction, and keeping what they share in step: the hot keys, the entry
// field, the menu and the cursor.

#include "engine/responses/response_type.h"

namespace loom {

/// In flowline order, to those that are not perpetual.
void respSendAll(IconId interaction, ResponseMessage message);

/// Also puts the perpetual ones in force.
void respSetUpAll(IconId interaction);
void respLeaveAll(IconId interaction);
void respLeaveAllKeeping(IconId interaction);
/// With `showAgain` or `showAfterCall`.
void respShowAllAgain(IconId interaction, ResponseMessage message);

}  // namespace loom
