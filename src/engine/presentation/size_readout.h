#pragma once

// The width and height that a presentation of variable size shows in its corner while its frame is dragged.

#include "platform/windows/window.h"

namespace loom {

void sizeReadoutRegisterClass();

/// Hidden, at that distance from the top; it is destroyed with its parent.
void sizeReadoutCreate(Window presentation, int top);

// These do nothing for a window without a readout.

/// It hides itself when the mouse button is released.
void sizeReadoutShow(Window presentation, Size contentSize);
void sizeReadoutFollow(Window presentation, Size frameSize);

}  // namespace loom
