// One step of the kernel.

#include "engine/erasing/display_sequence.h"
#include "engine/erasing/erase_options.h"
#include "engine/kernel/flow_queue.h"
#include "engine/kernel/host.h"
#include "engine/kernel/icon_evaluation.h"
#include "engine/kernel/kernel_data.h"
#include "engine/kernel/pending_action.h"
#include "engine/kernel/run_table.h"
#include "engine/presentation/screen_update.h"
#include "engine/run/host.h"
#include "engine/run/session.h"
#include "engine/tracking/live_expressions.h"
#include "platform/base/scope.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_walk.h"

namespace loom {
namespace {

// `Waits` makes `exStep` return true, and leaves a newly requested action to the next step.
enum class StepResult : bool { Worked, Waits };

struct {
    /// A step may wait for a wizard, whose loop can take further steps.
    int underWay = 0;
} steps;

void setState(KernelState state) { kernelData().at.state = state; }

StepResult doIdleWork() {
    // Queued keys go first: the objects get no idle time until the keys are dealt with.
    if (!responseHost().keysAreQueued()) exObjectsIdle();
    return StepResult::Waits;
}

/// On entering an icon that has branches, and after each of them.
void execute(IconId icon) {
    setState(KernelState::Execute);
    executorOf(icon).execute(icon);
    // A return may lead to a calculation that was waiting when it was interrupted, and is over by now.
    if (exKernelState() == KernelState::MouseWait) setState(KernelState::Done);
    // A return can lead to an interrupted sync wait just as well. That becomes `Execute`, so the
    // next step lets the executor carry on.
    exEndSyncWait();
}

void enterBranchingIcon(IconId icon) {
    const bool isMedia = iconType(icon) == IconType::Movie || iconType(icon) == IconType::Sound;
    // Media icons are stamped only after `enter`, the others before it.
    if (!isMedia) exStampIcon(icon);
    exNoteEntered(icon);
    executorOf(icon).enter(icon);
    // The executor may have moved the kernel. Going on would then set `Execute` on a different
    // icon.
    if (exCurrentIcon() != icon) return;
    // What its branches show must come after the media's own object.
    if (isMedia) exStampIcon(icon);
    execute(icon);
}

void enter(IconId icon) {
    exLogIcon(icon);
    exRaiseWithinChanged(icon);
    // The state is still untouched and the calculation has not run. When the icon is entered
    // afresh, it passes through this whole method again.
    if (executorOf(icon).entryDeferred(icon)) return;
    // Set before any calculation runs: `Execute` keeps input queued meanwhile, and makes the next
    // step call `runExecutor`.
    setState(KernelState::Execute);
    if (iconHasChildLists(icon)) return enterBranchingIcon(icon);
    exRunEntry(icon).sequence = exSeqCounter();
    exRunIconCalc(icon);
}

void runExecutor(IconId icon) {
    // `Done` is only the default and must be set first. An executor that starts to wait or enters
    // a child replaces it, and setting it afterwards would undo that.
    setState(KernelState::Done);
    if (iconHasChildLists(icon)) {
        executorOf(icon).carryOn(icon);
    } else {
        executorOf(icon).enter(icon);
    }
}

StepResult hold() {
    exHoldKernel();
    return StepResult::Waits;
}

StepResult endRun() {
    setState(KernelState::Ended);
    engineHooks().runStateChanged();
    engineHooks().controlPanelOutdated();
    return StepResult::Waits;
}

StepResult returnToParent(IconId parent, IconId branch) {
    exEraseChildLeft(parent, branch);
    // On `Hold` the kernel stays at the branch just finished, whose children of the parent have
    // already been erased as their options say.
    if (executorOf(parent).childFinished(parent, branch) == FlowAnswer::Hold) return hold();
    exMoveTo(parent, KernelState::Execute);
    // An icon nested in the branch may have taken the parent's place as the current one of its
    // kind.
    exNoteEntered(parent);
    execute(parent);
    return StepResult::Worked;
}

StepResult endPane(IconId framework, IconId lastIcon) {
    switch (executorOf(framework).paneEnded(framework, lastIcon)) {
    // Goes straight to `Leave`, past `finish`, so the framework is neither marked completed nor
    // paused on this way out.
    case FlowAnswer::GoOn: exMoveTo(framework, KernelState::Leave); break;
    case FlowAnswer::Moved: break;
    case FlowAnswer::ResumeJump: exRunFlowQueue(); break;
    case FlowAnswer::Hold: return hold();
    }
    return StepResult::Worked;
}

StepResult moveOn(IconId icon, IconId parent) {
    // Must be tested before the sibling: a finished branch returns to its parent and does not fall
    // through into the next branch.
    if (iconIsAttached(icon)) return returnToParent(parent, icon);
    if (const IconId next = iconNextSibling(icon)) {
        exMoveTo(next, KernelState::Enter);
    } else if (iconType(parent) == IconType::Framework) {
        return endPane(parent, icon);
    } else {
        // A map's own work ends with its last icon: it is done then, and may pause as any path does.
        exMoveTo(parent, KernelState::Done);
    }
    return StepResult::Worked;
}

StepResult leave(IconId icon) {
    setState(KernelState::Leave);
    if (iconHasChildLists(icon)) {
        exEraseChildren(icon, EraseWhen::UponExit);
        executorOf(icon).leave(icon);
    }
    const IconId parent = iconParent(icon);
    if (!parent) return endRun();

    const IconType type = iconType(icon);
    const StepResult result = moveOn(icon, parent);
    // Raised only after the move, so that listeners are told when the kernel already stands at its
    // new place.
    exRaiseWithinChanged(icon);
    if (iconIsMapLike(icon) || type == IconType::Calc || type == IconType::Wait) {
        exSyncPointReached(SyncMode::Completion, type, icon);
    }
    return result;
}

bool pausesBeforeExit(IconId icon) {
    if (!iconGetInfo(icon, sel::kPause)) return false;
    if (iconType(icon) != IconType::Interaction) return iconIsDecisionPath(icon);
    // One whose responses are all perpetual pauses in its own way, at Exit Interaction.
    return !responseHost().allResponsesPerpetual(icon);
}

StepResult finish(IconId icon) {
    // Set before leaving, so that the parent already finds the icon completed when it is told that
    // its child has finished.
    exRunEntry(icon).completed = true;
    exRaiseEventIfListened(RuntimeEvent::MatchedEver, icon);
    if (!pausesBeforeExit(icon)) return leave(icon);
    // The end of the pause sets `Leave`, which `stepAt` sends directly to `leave`, so the icon
    // does not pause twice.
    exPauseBeforeExit(icon);
    return StepResult::Waits;
}

StepResult stepAt(IconId icon) {
    // A plain icon takes three steps if nothing interrupts it: `Enter` runs its calculation,
    // `Execute` calls its executor and leaves it `Done`, and `Done` moves on to the next icon's
    // `Enter`.
    switch (exKernelState()) {
    case KernelState::Enter: enter(icon); break;
    case KernelState::Execute: runExecutor(icon); break;
    case KernelState::Done: return finish(icon);
    case KernelState::Leave: return leave(icon);
    case KernelState::Waiting:
        // A Decision only waits to let messages through.
        if (iconType(icon) != IconType::Decision) return doIdleWork();
        executorOf(icon).carryOn(icon);
        break;
    case KernelState::PauseBeforeExit:
    case KernelState::Ended:
    case KernelState::Holding: return doIdleWork();
    case KernelState::MouseWait:
    case KernelState::SyncWait:
    // Nothing is done here, not even idle work for objects; these states are ended from outside
    // the step.
    case KernelState::SoundWait: return StepResult::Waits;
    }
    return StepResult::Worked;
}

}  // namespace

bool exIsStepping() { return steps.underWay > 0; }

bool exStep() {
    // A count, not a flag: when a nested step returns, the outer one is still under way.
    const ScopedValue underWay(steps.underWay, steps.underWay + 1);
    if (exTrackPending()) exTrackUpdate();
    // An action that was already pending takes up the whole step; the icon gets its turn at the
    // next one.
    if (exRunPendingAction()) return false;
    if (stepAt(exCurrentIcon()) == StepResult::Waits) return true;
    // The step may itself have asked for an action, which is carried out now and not one step
    // later.
    exRunPendingAction();
    return false;
}

}  // namespace loom
