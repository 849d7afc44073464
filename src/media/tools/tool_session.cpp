#include "media/tools/tool_session.h"

#include <string>
#include <vector>

#include "media/host.h"
#include "media/toolink/wizard_link.h"
#include "media/tools/input_block.h"
#include "media/tools/tool_launch.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/placement.h"
#include "toolkit/commands/command_ids.h"
#include "toolkit/dialog/calculation_windows.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

constexpr int kWatchIntervalMs = 3000;
constexpr uint32_t kBusyMask = uint32_t(EditorState::NoCourse) | uint32_t(EditorState::BlockingDialog);

/// The command that started a tool, and the program that the command ran: reading the Commands folder again
/// numbers its commands anew, and the tool is known by its program.
struct ToolCommand {
    int command = kNoCommand;
    std::string program;
};

struct RegisteredTool {
    ToolWindow window;
    ToolCommand started;
};

struct {
    std::vector<RegisteredTool> tools;
    std::optional<ToolCommand> pendingCommand;
    std::optional<ToolWindow> sessionWindow;
    std::optional<ToolWindow> modalWindow;
    bool running = false;
} session;

/// No command tool holds the input now. One that was started and has not registered yet still counts as
/// starting, so that its registration is taken for a command tool's.
void noteNoneHolds() { session.running = session.pendingCommand.has_value(); }

bool pruneDeadWindows() {
    std::erase_if(session.tools, [](const RegisteredTool& tool) { return !linkPeerAlive(tool.window.peer); });
    if (session.modalWindow && !linkPeerAlive(session.modalWindow->peer)) {
        // A tool that went while it held the input gives it back, as one that leaves its bracket does, also
        // while other tools stay registered.
        session.modalWindow.reset();
        noteNoneHolds();
        toolUnblockInput();
    }
    if (session.sessionWindow && !linkPeerAlive(session.sessionWindow->peer)) session.sessionWindow.reset();
    return !session.tools.empty();
}

void watchTools() {
    if (pruneDeadWindows()) return;
    noteNoneHolds();
    // The input that a wizard owns is the wizard's wait's to give back.
    if (!wizardLink().waiting) toolUnblockInput();
    killWindowTimer(wndMainWindow(), kToolWatchTimer);
}

/// The tool now owns the input, or gave it back. Posted, so that the tool's answer goes first.
void beginSession(bool begin, ToolWindow window) {
    if (!begin) return toolUnblockInput();
    // A tool that went, or left its bracket, before its session could begin leaves the input as it was.
    if (!toolIsCommandTool(window) || session.modalWindow != window) return;
    toolLinkHooks().pausePresentation();
    session.running = true;
    toolBlockInput();
}

/// A wizard owns the input, or has registered and takes it as soon as its posted wait begins.
bool wizardHoldsInput() { return wizardLink().waiting || wizardLink().waitPosted; }

/// What the author typed into the calculation windows goes in before the tool reads the course; a
/// calculation that does not compile keeps the tool out.
bool takeCalculationWindows() {
    toolLinkHooks().pausePresentation();
    return applyCalculationWindows();
}

}  // namespace

bool toolCommandActive() { return session.running; }

void toolRestoreMainWindow(ToolWindow tool) {
    const Window main = wndMainWindow();
    if (!main || (isWindowVisible(main) && !isWindowMinimized(main))) return;
    showWindow(main, ShowCommand::Restore);
    // Its windows would lie behind the main window, which has just come up.
    (void)wizBringToolForward(tool);
}

bool toolIsCommandTool(ToolWindow window) {
    pruneDeadWindows();
    return std::ranges::any_of(session.tools,
                               [&](const RegisteredTool& tool) { return tool.window == window; });
}

uint32_t toolBusyState() {
    const uint32_t busy = toolLinkHooks().editorState() & kBusyMask;
    return busy == 0 ? uint32_t(EditorState::Ready) : busy;
}

uint32_t toolAttachWindow(ToolWindow window, bool registering) {
    if (!registering) {
        const uint32_t busy = toolBusyState();
        if (session.modalWindow == window) {
            toolUnblockInput();
            session.modalWindow.reset();
            session.sessionWindow.reset();
        }
        toolForgetWindow(window);
        if (session.tools.empty()) {
            noteNoneHolds();
            killWindowTimer(wndMainWindow(), kToolWatchTimer);
        }
        return busy;
    }
    wizEndSilentAlert();
    // The registered windows are as many as a list of 32-bit items holds; a window beyond is not taken.
    if (!wizToolWindowExists(window) || toolIsCommandTool(window) || session.tools.size() >= kMostToolWindows)
        return 0;
    session.tools.push_back({window, session.pendingCommand.value_or(ToolCommand())});
    session.pendingCommand.reset();
    session.sessionWindow = window;
    const uint32_t busy = toolBusyState();
    if (busy != uint32_t(EditorState::Ready)) return busy;
    setWindowTimer(wndMainWindow(), kToolWatchTimer, kWatchIntervalMs, watchTools);
    // Whether another tool holds the input now: the input block follows a step behind, by a posted call.
    if (session.modalWindow || wizardHoldsInput() || !takeCalculationWindows()) return busy;
    toolRestoreMainWindow(window);
    // Its calls are served from now on, also those that come before the session has begun.
    session.modalWindow = window;
    postCall(Window(), [window] { beginSession(true, window); });
    return busy;
}

LinkStatus toolModalState(ToolWindow window, bool enter) {
    if (enter) {
        if (session.modalWindow)
            return *session.modalWindow == window ? LinkStatus::Success : LinkStatus::OtherCommand;
        if (!pruneDeadWindows()) return LinkStatus::NotACommand;
        // A wizard that is started or served owns the input until it ends.
        if (wizardHoldsInput() || toolBusyState() != uint32_t(EditorState::Ready) ||
            !takeCalculationWindows())
            return LinkStatus::ModalDialog;
        toolRestoreMainWindow(window);
        session.running = true;
        postCall(Window(), [window] { beginSession(true, window); });
        session.modalWindow = window;
        return LinkStatus::Success;
    }
    if (!session.modalWindow) return LinkStatus::NotModal;
    if (!pruneDeadWindows()) return LinkStatus::NotACommand;
    // The look for gone tools may have closed the bracket with its holder.
    if (session.modalWindow != window)
        return session.modalWindow ? LinkStatus::OtherCommand : LinkStatus::NotModal;
    session.modalWindow.reset();
    noteNoneHolds();
    postCall(Window(), [window] { beginSession(false, window); });
    return LinkStatus::Success;
}

void toolLeaveModalState() {
    if (session.modalWindow) (void)toolModalState(*session.modalWindow, false);
}

LinkStatus toolCheckRequest(ToolWindow sender, SysFn function) {
    if (const LinkStatus refused = wizStateRefusal(toolBusyState()); refused != LinkStatus::Success)
        return refused;
    if (session.modalWindow && *session.modalWindow != sender) return LinkStatus::OtherCommand;
    if (!session.modalWindow && function != SysFn::SetTargetModal) return LinkStatus::NotModal;
    return LinkStatus::Success;
}

void toolForgetWindow(ToolWindow window) {
    std::erase_if(session.tools, [&](const RegisteredTool& tool) { return tool.window == window; });
    if (session.sessionWindow == window) session.sessionWindow.reset();
}

void toolNoteLaunch(int command) {
    session.pendingCommand = ToolCommand{command, toolProgramOf(command)};
    session.running = true;
}

void toolForgetUnregisteredLaunch() {
    session.pendingCommand.reset();
    if (!pruneDeadWindows() && !session.modalWindow) session.running = false;
}

std::optional<ToolWindow> toolFindWindow(uint32_t window) {
    pruneDeadWindows();
    const LinkPeer asking = wizRequestingPeer();
    std::optional<ToolWindow> found;
    for (const RegisteredTool& tool : session.tools) {
        if (tool.window.window != window) continue;
        if (tool.window.peer == asking) return tool.window;
        found = tool.window;
    }
    return found;
}

std::optional<ToolWindow> toolModalWindow() {
    pruneDeadWindows();
    return session.modalWindow;
}

std::optional<ToolWindow> toolWindowOfCommand(int command) {
    if (command == kNoCommand) return std::nullopt;
    pruneDeadWindows();
    // Only the Commands folder's numbers change; Publish and Publish Settings run one program as two tools.
    const std::string program =
        kCommandsMenuCommands.contains(Command(command)) ? toolProgramOf(command) : std::string();
    for (const RegisteredTool& tool : session.tools) {
        if (program.empty() ? tool.started.command == command : tool.started.program == program)
            return tool.window;
    }
    return std::nullopt;
}

void toolSessionEnd() {
    toolUnblockInput();
    session = {};
}

}  // namespace loom
