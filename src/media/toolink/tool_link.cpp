#include "media/toolink/tool_link.h"

#include <string>

#include "media/host.h"
#include "media/toolink/wizard_link.h"
#include "media/tools/input_block.h"
#include "media/tools/tool_session.h"
#include "platform/controls/dialog.h"
#include "platform/system/process.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/placement.h"
#include "platform/windows/window.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

/// The answer of the first button of an alert.
constexpr int kAlertOk = 1;

struct {
    WizardLink link;
    ToolLinkHooks hooks;
    bool listening = false;
} state;

uint32_t routeRegistration(ToolWindow window, bool registering) {
    if (!registering && toolIsCommandTool(window)) return toolAttachWindow(window, false);
    if (toolCommandActive() || toolIsCommandTool(window)) return toolAttachWindow(window, registering);
    return wizRegisterTool(window, registering);
}

/// The program that this one serves chose its command again: the main window comes to the front.
uint32_t comeForward(LinkPeer from) {
    const Window main = wndMainWindow();
    if (!main || !wizIsClient() || from != state.link.targetPeer) return 0;
    if (isWindowMinimized(main)) showWindow(main, ShowCommand::Restore);
    bringWindowToTop(main);
    return 1;
}

/// Every frame that a peer sends, on either side of the link.
uint32_t serveFrame(LinkPeer peer, const LinkFrame& frame) {
    const ToolWindow window{peer, frame.wParam};
    switch (LinkMessage(frame.message)) {
    case LinkMessage::Call: return uint32_t(wizHandleRequest(frame.data, window));
    case LinkMessage::Reply: return uint32_t(wizHandleReply(frame.data, peer));
    case LinkMessage::Register: return routeRegistration(window, frame.lParam != 0);
    case LinkMessage::Modal:
        if (!toolIsCommandTool(window)) return uint32_t(LinkStatus::NotACommand);
        return uint32_t(toolModalState(window, frame.lParam != 0));
    case LinkMessage::Forward: return comeForward(peer);
    default:
        // `Running` is this program's own; nothing else is spoken.
        return uint32_t(LinkStatus::BadBlock);
    }
}

}  // namespace

ToolLinkHooks& toolLinkHooks() { return state.hooks; }
WizardLink& wizardLink() { return state.link; }
LinkHandler wizFrameHandler() { return serveFrame; }

bool wizLinkInit() {
    state.link = {};
    state.listening = !failed(linkListen(std::to_string(wizMainWindowNumber()), serveFrame));
    return true;
}

void wizLinkShutdown() {
    linkShutDown();
    state.link = {};
    state.listening = false;
}

uint32_t wizMainWindowNumber() { return uint32_t(currentProcessId()); }

void wizSetTarget(const LinkTarget& target) { state.link.target = target; }
const LinkTarget& wizTarget() { return state.link.target; }
bool wizIsClient() {
    return state.link.target.window != 0 && state.link.target.window != wizMainWindowNumber();
}

void wizEndSilentAlert() {
    if (!state.link.alertUp) return;
    if (const Window box = state.link.alertBox; isWindow(box) && isModalDialog(box)) endDialog(box, kAlertOk);
    state.link.alertUp = false;
}

void wizAlertBoxOpened(Window box) {
    if (state.link.alertUp && !state.link.alertBox) state.link.alertBox = box;
}

bool wizToolWindowExists(ToolWindow window) { return window.window != 0 && linkPeerAlive(window.peer); }

bool wizIsToolWindow(ToolWindow window) { return state.link.tools.contains(window); }

bool wizPruneToolWindows() {
    std::erase_if(state.link.tools, [](const ToolWindow& tool) { return !linkPeerAlive(tool.peer); });
    return !state.link.tools.empty();
}

bool wizBringToolForward(ToolWindow window, uint32_t timeoutMs) {
    const Result<uint32_t> answer =
        linkSend(window.peer, {uint32_t(LinkMessage::Forward), window.window, 0, {}}, timeoutMs);
    return answer && *answer == 1;
}

void wizKeepToolInFront() {
    if (wizTarget().icon != 0) return;
    std::optional<ToolWindow> tool = toolCommandActive() ? toolModalWindow() : std::nullopt;
    if (!tool && !toolCommandActive() && wizPruneToolWindows()) tool = *state.link.tools.begin();
    // Posted, so that the activation that brought this program forward is over when the tool answers. A
    // window that the program opened for the author meanwhile stays in front of the tool.
    if (tool)
        postCall(Window(), [window = *tool] {
            if (!wizInputWindowOpen()) (void)wizBringToolForward(window);
        });
}

uint32_t wizRegisterTool(ToolWindow window, bool registering) {
    WizardLink& link = state.link;
    if (!registering) {
        const uint32_t flags = state.hooks.editorState();
        link.tools.erase(window);
        return flags;
    }
    link.startTimeout = false;
    wizEndSilentAlert();
    // The tracked windows are as many as a list of 32-bit items holds; a window beyond is not taken.
    if (!wizToolWindowExists(window) ||
        (!link.tools.contains(window) && link.tools.size() >= kMostToolWindows))
        return 0;
    link.tools.insert(window);
    const uint32_t flags = state.hooks.editorState();
    if (flags != uint32_t(EditorState::Ready) || link.waiting) return flags;
    toolRestoreMainWindow(window);
    link.waitPosted = true;
    postCall(Window(), [] { wizToolRunning(true); });
    return flags;
}

}  // namespace loom
