#pragma once

// What the window rules need of the folders above. Each fills in its own hooks at start-up, after
// `wndRegistryInit`; until then they do nothing.

#include <cstdint>
#include <functional>

#include "platform/windows/window_handle.h"

namespace loom {

struct WindowHooks {
    // The shell.

    /// A window was registered or unregistered: the toolbar and the Control Panel need an update.
    std::function<void()> windowsChanged = [] {};
    /// A map, library or presentation window entered the registry: it is made a drop target, and the token
    /// of that (0 for none) is kept with its entry until it leaves.
    std::function<intptr_t(Window window)> takeDrops = [](Window) { return intptr_t(0); };
    std::function<void(intptr_t token)> stopDrops = [](intptr_t) {};

    // The presentation engine.

    std::function<bool()> runIsPaused = [] { return true; };
    /// If a sprite has the keyboard focus of the running piece, takes it away.
    std::function<void()> dropSpriteFocus = [] {};
    std::function<void(bool show, bool keepPlace)> showPresentationMenuBar = [](bool, bool) {};
    std::function<void()> centerPresentation = [] {};
    /// Creates or destroys the window that covers the screen behind the presentation.
    std::function<void(bool)> coverScreen = [](bool) {};

    // The display editor.

    /// View > Floating Panels is being switched off: the course remembers which palettes of the display being
    /// edited are open, for the next time it is edited, and they close.
    std::function<void()> savePalettes = [] {};
};

WindowHooks& windowHooks();

}  // namespace loom
