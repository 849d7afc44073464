// What each operation of a jump does.

#include "engine/erasing/display_sequence.h"
#include "engine/erasing/erase_options.h"
#include "engine/kernel/branch_records.h"
#include "engine/kernel/call_stack.h"
#include "engine/kernel/flow_queue.h"
#include "engine/kernel/host.h"
#include "engine/kernel/kernel_data.h"
#include "engine/kernel/run_table.h"
#include "engine/objects/object_erasing.h"
#include "engine/tracking/live_expressions.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_walk.h"

namespace loom {
namespace {

void leaveBranch(IconId branch, IconId target) {
    // If no number has been given out since the branch was entered, the counter moves on, so that
    // what follows does not share the branch's number.
    if (exRunEntry(branch).sequence == exSeqCounter()) exNextLayerSeq();
    const IconId parent = iconParent(branch);
    const IconId around = iconEnclosingFlowIcon(target);
    // A Return response left for a different flow icon has its displays registered with that icon;
    // in the other cases its own parent deals with them.
    if (around && around != parent && exReturnsWhenDone(branch)) {
        exEraseRegisterResponse(around, branch);
    } else {
        exEraseChildLeft(parent, branch);
    }
}

void leave(const FlowOp& op) {
    const IconId icon = op.icon;
    const bool erases = op.flags.has(FlowFlag::Erase);
    executorOf(icon).leftByJump(icon);
    // The interaction's display goes only if the jump erases and its own option does not forbid
    // it. The Continue button below goes in either case.
    if (erases && iconType(icon) == IconType::Interaction &&
        iconGetInfo(icon, sel::kInteractionEraseWhen) != EraseWhen::DontErase) {
        responseHost().eraseInteractionDisplay(icon);
    }
    exObjectErase(icon, ObjectNumber::ContinueButton);
    if (erases && iconHasChildLists(icon)) exEraseChildren(icon, EraseWhen::UponExit);
    // Runs without the `Erase` flag too, since it is the parent's erase option that concerns a
    // branch's displays.
    if (iconIsAttached(icon)) leaveBranch(icon, op.target);
    exRaiseWithinChanged(icon);
}

void enterBranchingIcon(const FlowOp& op) {
    const IconId parent = op.icon;
    // The common ancestor was not left, so it is entered from inside and its executor gets no
    // `enteredByJump`.
    const bool fromOutside = parent != op.commonAncestor;
    exNoteEntered(parent);
    // Must precede the stamping below, after which the sequence number no longer tells a first
    // entry. `called` covers a parent without a number whose branch was entered by a call.
    if (op.flags.has(FlowFlag::Erase) && (exIconLayerSeq(parent) != 0 || exBranch(parent).called)) {
        exEraseChildren(parent, EraseWhen::AfterNextEntry);
    }
    // A framework was stamped before its entry pane ran.
    if (exIconLayerSeq(parent) == 0 || (fromOutside && iconType(parent) != IconType::Framework)) {
        exStampIcon(parent);
    }
    // Parent before child, so the child gets the later number.
    exStampIcon(op.target);

    if (fromOutside) {
        executorOf(parent).enteredByJump(parent);
    } else if (iconType(parent) == IconType::Interaction) {
        responseHost().resetJudging(parent);
    }
    // Comes last, when both icons are stamped and the parent has been entered or its judging
    // reset.
    executorOf(parent).childEntered(parent, op.target, op.flags);
}

void enterContainer(const FlowOp& op) {
    if (iconIsMapLike(op.icon)) {
        if (op.flags.has(FlowFlag::Erase)) exEraseFollowing(op.target);
    } else if (iconHasChildLists(op.icon)) {
        enterBranchingIcon(op);
    }
    exRaiseWithinChanged(op.icon);
}

// The step may have waited in the queue while a pane ran, so the icon is tested only now. If it is
// gone, the position stays as it is.
void goTo(IconId icon, KernelState state) {
    if (iconIsValid(icon)) exMoveTo(icon, state);
}

void setNavigation(const FlowOp& op) {
    kernelData().navigation = {op.icon, op.target, op.flags};
    exRaiseEvent(RuntimeEvent::Navigation);
}

}  // namespace

// `StartPane`, `DoneAt` and `Return` give false, because the kernel must run from the new position
// before the next step. The others give true and are followed at once.
bool exRunFlowOp(const FlowOp& op) {
    using enum FlowOp::Kind;
    switch (op.kind) {
    case EnterContainer: enterContainer(op); break;
    case Leave: leave(op); break;
    case Stamp: exStampIcon(op.icon); break;
    case TakeDownPerpetuals: responseHost().takeDownPerpetualsWithin(op.icon); break;
    case SetNavigation: setNavigation(op); break;
    case DropCall: exDropCall(op.icon); break;
    case HandOverCall: exHandOverCall(op.icon, op.target); break;
    case Erase: exEraseChildren(op.icon, EraseWhen::UponExit); break;
    case GoTo:
        goTo(op.icon, op.state);
        if (iconIsFrameworkPage(op.icon)) navigationHost().recordPageVisit(op.icon, op.flags);
        break;
    case GoToAndCall:
        goTo(op.icon, op.state);
        // The position is set first, as the call saves it as the place to return to.
        exCallResponse(op.target, true);
        break;
    case StartPane: goTo(op.target, KernelState::Enter); return false;
    case DoneAt: goTo(op.icon, KernelState::Done); return false;
    case Return:
        // If the call is no longer the newest or its caller is gone, the flow goes on at the
        // parent as done.
        if (!exReturnFromCall(op.icon)) goTo(iconParent(op.icon), KernelState::Done);
        return false;
    }
    return true;
}

}  // namespace loom
