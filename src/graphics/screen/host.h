#pragma once

#include <functional>

#include "platform/base/error.h"

namespace loom {

/// What the presentation screen tells and asks the folders above. Each sets its own members at start-up;
/// one that is not set is passed over.
struct ScreenHooks {
    // The engine.

    /// Keeps sound playing: called once for every surface that is painted, and after each frame that a movie
    /// of frames decodes.
    std::function<void()> pollSound;
    /// Shows that a buffer could not be made, in place of the plain alert.
    std::function<void(Error)> reportBufferFailure;

    // The shell.

    /// An object was selected or deselected: the toolbar and the control panel are out of date.
    std::function<void()> selectionChanged;

    // The display editor.

    std::function<bool()> isEditingLive;
};

ScreenHooks& screenHooks();

}  // namespace loom
