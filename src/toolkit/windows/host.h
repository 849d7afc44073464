#pragma once

// What the window rules need of the folders above. Each fills in its own hooks at start-up, after
// `wndRegistryInit`; until then they do nothing.

#include <functional>
#include <optional>

#include "core/ids.h"
#include "platform/windows/message.h"

namespace loom {

struct WindowHooks {
    // The shell.

    /// The user's View > Toolbar choice.
    std::function<bool()> toolbarWanted = [] { return true; };
    std::function<void(bool)> allowToolbar = [](bool) {};
    /// A window was registered or unregistered: the toolbar and the Control Panel need an update.
    std::function<void()> windowsChanged = [] {};
    /// Context help sees the messages of children and palettes first, and may answer them.
    std::function<std::optional<Answer>(const Message&)> contextHelp = [](const Message&) {
        return std::nullopt;
    };
    /// Shows the Knowledge Objects window and gives it, if the course says that it was open.
    std::function<Window()> reopenKnowledgeObjects = [] { return Window(); };

    // The presentation engine.

    std::function<bool()> runIsPaused = [] { return true; };
    /// If a sprite has the keyboard focus of the running piece, takes it away.
    std::function<void()> dropSpriteFocus = [] {};
    std::function<void(bool show, bool keepPlace)> showPresentationMenuBar = [](bool, bool) {};
    std::function<void()> centerPresentation = [] {};
    /// Creates or destroys the window that covers the screen behind the presentation.
    std::function<void(bool)> coverScreen = [](bool) {};

    // Plug-ins.

    std::function<bool(IconId)> spriteIsEditable = [](IconId) { return false; };
};

WindowHooks& windowHooks();

}  // namespace loom
