/*
 * Runs a Framework icon through its entry pane, its pages and its exit pane. Without an entry pane
 * the flow starts at the first page; after a pane, a waiting jump may decide where it goes
 * instead. The executor has no fields: it works from the icon ids it is given, and one object
 * serves every framework.
 */
#include "engine/erasing/erase_options.h"
#include "engine/executors/executors.h"
#include "engine/kernel/branch_records.h"
#include "engine/kernel/flow_jumps.h"
#include "engine/kernel/flow_queue.h"
#include "engine/kernel/host.h"
#include "engine/kernel/icon_evaluation.h"
#include "engine/presentation/screen_update.h"
#include "engine/tracking/live_expressions.h"
#include "engine/transitions/transition_settings.h"
#include "storage/icons/icon_tree.h"

namespace loom {
namespace {

/// False when there is none.
bool enterFirstPage(IconId framework) {
    const IconId page = iconFirstChild(framework);
    // Nothing has changed yet at this point, so each caller picks its own way to stop: carryOn
    // holds the kernel, paneEnded answers Hold.
    if (!page) return false;
    exEnterChild(framework, page, FlowFlag::CountsAsTry);
    navigationHost().recordPageVisit(page, {});
    return true;
}

class FrameworkExecutor : public IconExecutor {
public:
    void enter(IconId framework) override {
        exRestartBranches(framework);
        exRunIconCalc(framework);
    }

    void carryOn(IconId framework) override {
        if (const IconId first = iconFirstChild(framework, ChildList::Entry)) {
            exMoveTo(first, KernelState::Enter);
        } else if (!enterFirstPage(framework)) {
            exHoldKernel();
        }
    }

    void leave(IconId framework) override {
        exIconStopwatch(framework, StopwatchOp::Stop);
        exRaiseEvent(RuntimeEvent::Page, framework);
        responseHost().takeDownPerpetualsWithin(framework);
    }

    void childEntered(IconId framework, IconId child, FlowFlags) override {
        if (iconIsFrameworkPage(child)) {
            // The previous page's perpetuals go only now, not in childFinished, so they outlast
            // the end of their page.
            if (const IconId previous = exLastResponse(framework))
                responseHost().takeDownPerpetualsWithin(previous);
            exCountBranch(framework, child);
            // All that the page shows comes in one update, through the page transition.
            exSetTransition(transIconTransition(framework), framework);
            exKeepTransition(true);
        }
        exRaiseEvent(RuntimeEvent::Page, framework);
    }

    FlowAnswer childFinished(IconId, IconId) override {
        exKeepTransition(false);
        return FlowAnswer::Hold;
    }

    // After the exit pane a waiting jump resumes, or else the flow goes on. After any other pane
    // the jump resumes only if exNavTo() is a direct child of this framework; otherwise the first
    // page is entered.
    FlowAnswer paneEnded(IconId framework, IconId lastIcon) override {
        exErasePane(framework, lastIcon);
        // No jump waits for a pane that was itself jumped into.
        const bool jumpWaits = !exFlowQueueIsEmpty();
        if (iconIsInList(framework, lastIcon, ChildList::Exit)) {
            return jumpWaits ? FlowAnswer::ResumeJump : FlowAnswer::GoOn;
        }
        if (jumpWaits && iconParent(exNavTo()) == framework) return FlowAnswer::ResumeJump;
        return enterFirstPage(framework) ? FlowAnswer::Moved : FlowAnswer::Hold;
    }

    // Unlike enter, this does not run the icon's calculation.
    void enteredByJump(IconId framework) override { exRestartBranches(framework); }
    void leftByJump(IconId framework) override { leave(framework); }
};

}  // namespace

IconExecutor& frameworkExecutor() {
    static FrameworkExecutor executor;
    return executor;
}

}  // namespace loom
