#pragma once

// A calculation never moves the kernel: it leaves one action, which is carried out between two steps.
// The first to be set wins.

#include <functional>

#include "core/ids.h"

namespace loom {

using PendingAction = std::function<void()>;

void exSetPendingAction(PendingAction action);

/// Jumps to the icon, or calls it when it is a response that returns.
void exPendGoTo(IconId icon);
void exPendRestart();

/// Has the state saved between two steps, before any pending action and without displacing it.
void exPendStateSave();

bool exActionIsPending();
/// False when nothing was pending.
bool exRunPendingAction();
void exDropPendingAction();

}  // namespace loom
