#include "media/tools/tool_wait.h"

#include "core/alerts/alerts.h"
#include "core/time/timer_tasks.h"
#include "media/host.h"
#include "media/toolink/wizard_link.h"
#include "media/tools/input_block.h"
#include "platform/system/clock.h"
#include "platform/system/process.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/placement.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_tree.h"
#include "storage/icons/selectors.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/windows/registry.h"
#include "toolkit/windows/window_types.h"

namespace loom {
namespace {

/// The longest sleep between two looks at the tools.
constexpr int kWaitSliceMs = 50;
/// On an injected clock, how long a slice waits for real for a tool that works: its answers take real
/// time. The start time-out passes on the injected clock alone; while the desktop's opener of a document
/// is watched, a slice waits its whole length for real, so that the opener's end comes within that time.
constexpr int kToolLookMs = 10;
/// After a wizard ends, before the main window comes to the front again.
constexpr int kSettleMs = 1000;

bool hasFlag(uint32_t flags, LaunchFlag flag) { return (flags & uint32_t(flag)) != 0; }

/// One turn of the loop: requests of the tools are served only while it looks at the queue. False when
/// the program is to quit.
bool serveOneMessage() {
    WizardLink& link = wizardLink();
    link.busy = false;
    if (link.opener) {
        waitForAnotherProgram(kWaitSliceMs);
    } else if (!link.startTimeout) {
        waitForAnotherProgram(kToolLookMs);
    }
    waitMessage(kWaitSliceMs);
    std::optional<Message> message = takeMessage();
    link.busy = true;
    if (message && message->id == Msg::Quit) {
        postQuitMessage(int(message->first));
        return false;
    }
    if (message) {
        translateMessage(*message);
        dispatchMessage(*message);
    }
    // The piece's own clocks go on, and what a tool changed in it shows.
    taskPoll(kRuntimeTaskMask);
    toolLinkHooks().updatePresentation();
    return true;
}

/// The piece goes on at the Knowledge Object icon whose wizard it met, once the wizard has filled it: at
/// one that is still empty it would only start the wizard again.
IconId resumeIconOf(const WizardLink& link) {
    const IconId icon = link.launchIcon;
    if (!hasFlag(link.launchFlags, LaunchFlag::ResumeAtIcon) || !iconIsValid(icon)) return {};
    if (iconType(icon) != IconType::KnowledgeObject || iconGetInfo(icon, sel::kWizardEmpty)) return {};
    return icon;
}

void endedTool() {
    WizardLink& link = wizardLink();
    const uint32_t flags = link.launchFlags;
    toolLinkHooks().toolEnded(resumeIconOf(link));
    if (!hasFlag(flags, LaunchFlag::SecondInstance)) {
        sleepPresenting(kSettleMs);
        if (const Window main = wndMainWindow()) bringWindowToTop(main);
    }
}

/// Whether the desktop's opener of the awaited document has ended and found no program for it.
bool openerFailed() {
    WizardLink& link = wizardLink();
    if (!link.opener) return false;
    const std::optional<int> status = processExitStatus(*link.opener);
    if (status) link.opener.reset();
    link.openerFailed = status && *status != 0;
    return link.openerFailed;
}

/// Serves the tools until none is left, or, while a started tool is awaited, none came in its time or it
/// could not start. False when the program is to quit.
bool serveTools() {
    while (serveOneMessage()) {
        if (wizPruneToolWindows()) continue;
        if (!wizardLink().startTimeout) return true;
        if (openerFailed() || tickCount64() >= wizardLink().startDeadline) return true;
    }
    return false;
}

void endWait() {
    WizardLink& link = wizardLink();
    const bool silent = link.startTimeout;
    link.waiting = false;
    link.startTimeout = false;
    toolUnblockInput();
    // The launch tells why the wizard did not start.
    if (link.openerFailed) return;
    if (!silent) return endedTool();
    link.alertUp = true;
    alertShow(Alert::WizardSilent);
    link.alertUp = false;
    link.alertBox = {};
}

}  // namespace

void wizWaitForTool(uint32_t timeoutMs) {
    WizardLink& link = wizardLink();
    // A tool started while the wait for another runs has its time from its own start.
    link.startTimeout = timeoutMs != 0;
    link.startDeadline = tickCount64() + timeoutMs;
    if (link.waiting) return;
    link.waiting = true;
    toolBlockInput();
    // The control panel, whose dialog takes input meanwhile, would run the piece; it comes back afterwards.
    const bool panelWasOpen = dlgCloseByType(DialogId::ControlPanel);
    if (!serveTools()) {
        link.waiting = link.startTimeout = false;
        return toolUnblockInput();
    }
    endWait();
    if (panelWasOpen) windOpen(windowTypeOf(DialogId::ControlPanel));
}

bool wizIsWaitingForTool() { return wizardLink().waiting; }

void wizToolRunning(bool running) {
    wizardLink().waitPosted = false;
    if (running && !wizardLink().waiting) wizWaitForTool(0);
}

}  // namespace loom
