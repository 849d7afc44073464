#pragma once

// What the engine changes lands in the screen's buffers; a screen update brings it to the window, through
// the one transition that is pending.

#include "core/ids.h"
#include "engine/transitions/transition_ids.h"
#include "platform/base/geometry.h"

namespace loom {

/// What was changed under another transition is first shown through that one. The icon has the settings.
void exSetTransition(Transition id, IconId icon, TransitionSlot slot = TransitionSlot::Main);
inline void exClearTransition() { exSetTransition(Transition::None, {}); }
/// Forgets the pending transition without updating the screen.
void exDropTransition();

Transition exPendingTransition();
IconId exPendingTransitionIcon();
/// Keeps the icon, and updates nothing.
void exSetPendingTransition(Transition id);

/// Lets a page transition outlast `exClearTransition`, until the next update.
void exKeepTransition(bool keep);
bool exIsTransitionKept();

/// Does nothing, and keeps the transition, when nothing has changed.
void exUpdateScreenEx(bool clearPending);
inline void exUpdateScreen() { exUpdateScreenEx(true); }

/// The whole presentation area, in the screen's logical coordinates.
Rect exRectToWindow();
void exInvalidateAll();

/// Erases every runtime object, and takes away the focus and the response areas shown for editing.
void exResetInteractionState();

/// Tells every runtime object that the kernel has taken a step.
void exObjectsIdle();

}  // namespace loom
