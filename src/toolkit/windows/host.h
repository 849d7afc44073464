#pragma once

// What the window rules need of the folders above. Each fills in its own hooks at start-up, after
// `wndRegistryInit`; until then they do nothing.

#include <functional>

namespace loom {

struct WindowHooks {
    // The shell.

    /// A window was registered or unregistered: the toolbar and the Control Panel need an update.
    std::function<void()> windowsChanged = [] {};

    // The presentation engine.

    std::function<bool()> runIsPaused = [] { return true; };
    /// If a sprite has the keyboard focus of the running piece, takes it away.
    std::function<void()> dropSpriteFocus = [] {};
    std::function<void(bool show, bool keepPlace)> showPresentationMenuBar = [](bool, bool) {};
    std::function<void()> centerPresentation = [] {};
    /// Creates or destroys the window that covers the screen behind the presentation.
    std::function<void(bool)> coverScreen = [](bool) {};
};

WindowHooks& windowHooks();

}  // namespace loom
