#pragma once

// What the tool link and the tools it serves need of the folders above. The shell fills these in at
// start-up.

#include <functional>
#include <string>
#include <vector>

#include "core/ids.h"
#include "media/toolink/link_status.h"
#include "platform/windows/window_handle.h"

namespace loom {

struct ToolLinkHooks {
    /// What the program is doing, as `EditorState` flags; a running presentation is paused first.
    std::function<uint32_t()> editorState = [] { return uint32_t(EditorState::NoCourse); };
    /// The icon on whose behalf a tool's requests run: the top of the current file.
    std::function<IconId()> contextIcon = [] { return IconId(); };
    /// This program's window on the link when it serves another: its presentation window.
    std::function<Window()> presentationWindow = [] { return Window(); };
    /// After a refused registration: the piece quits at its next step.
    std::function<void()> quitPiece = [] {};
    /// A tool has ended: the selection of the current file is cleared, and the presentation resumes at
    /// the icon, when it is given.
    std::function<void(IconId resumeAt)> toolEnded = [](IconId) {};
    /// Whether the presentation runs now, and pausing it.
    std::function<bool()> presentationRunning = [] { return false; };
    std::function<void()> pausePresentation = [] {};
    /// What the presentation window has to show of the piece's changes is drawn now.
    std::function<void()> updatePresentation = [] {};
    /// Menus and toolbar show that the input is another program's now, or this one's again.
    std::function<void()> inputOwnerChanged = [] {};
    /// The properties dialog of an icon, for the author to name its wizard.
    std::function<void(IconId)> openIconProperties = [](IconId) {};
};

ToolLinkHooks& toolLinkHooks();

/// What shows the knowledge-object bank.
struct KnowledgeBankHooks {
    /// The bank has been read anew.
    std::function<void()> rebuilt = [] {};
};

KnowledgeBankHooks& knowledgeBankHooks();

struct UserFunction;

struct UserCodeHooks {
    /// Lets the author give the functions of a library that does not describe them; true when one was
    /// added to the file.
    std::function<bool(FileIndex, const std::string& library)> describeByHand;
    /// Lets the author choose which described functions to load, settling names that are taken. True
    /// when the choice was made, false when the author cancelled.
    std::function<bool(FileIndex, const std::string& library, const std::vector<UserFunction>&)>
        chooseDescribed;
};

UserCodeHooks& userCodeHooks();

}  // namespace loom
