/*
 * Keeps a stack of interrupted flows in the kernel data. A call pushes the kernel's position,
 * moves the context to the called icon and enters it through its parent; a return pops that frame,
 * puts position and context back and erases what the call left. Both tell the icons between the
 * two ends that they are left or entered. Returning, dropping and handing over act on the newest
 * frame alone, so nested calls have to be undone from the inside outwards.
 */
#include "engine/kernel/call_stack.h"

#include <algorithm>

#include "core/error_text.h"
#include "core/text/string_table.h"
#include "engine/erasing/display_sequence.h"
#include "engine/erasing/erase_options.h"
#include "engine/kernel/branch_records.h"
#include "engine/kernel/flow_jumps.h"
#include "engine/kernel/kernel_data.h"
#include "engine/run/run_alerts.h"
#include "engine/tracking/live_expressions.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"

namespace loom {
namespace {

constexpr int kIconTypeNameStrings = 6972;

std::vector<CallFrame>& calls() { return kernelData().calls; }

bool isNewestCall(IconId icon) { return !calls().empty() && calls().back().called == icon; }

bool kernelWaitsForInput() {
    return exKernelState() == KernelState::Waiting || exKernelState() == KernelState::PauseBeforeExit;
}

/// Tells each icon from `from` upwards that does not hold `other`.
void tellPath(IconId from, IconId other, void (IconExecutor::*message)(IconId)) {
    // The walk ends at the first icon that also holds `other`; that container and those above it
    // are told nothing.
    for (IconId icon = from; icon && !iconIsWithin(other, icon); icon = iconParent(icon)) {
        exRaiseEvent(RuntimeEvent::IconEntered, icon);
        (executorOf(icon).*message)(icon);
    }
}

// Both walks go upwards, so on entering too the inner icon hears of it before its containers. In a
// call the context changes only after these messages, whereas a return has set it beforehand.
void switchContext(IconId from, IconId to) {
    exRaiseEvent(RuntimeEvent::CallStack);
    tellPath(from, to, &IconExecutor::leftForCall);
    tellPath(to, from, &IconExecutor::enteredForCall);
    kernelData().context = to;
    exTrackUpdate();
}

std::string describe(IconId icon) {
    // Type numbers count from 1, so type 1 has string 6972 and type 3 has string 6974.
    return strLoadText(kIconTypeNameStrings + raw(iconType(icon)) - 1) + " \"" + titleGet(icon) + '"';
}

}  // namespace

bool exReturnsWhenDone(IconId icon) {
    return iconIsResponse(icon) && iconGetInfo(icon, sel::kResponseBranching) == ResponseBranching::Return;
}

void exCallResponse(IconId icon, bool countsAsTry) {
    const IconId parent = iconParent(icon);
    if (!parent) return;
    // A full stack is reported as lack of memory before anything has changed, so the caller's flow
    // stays as it was.
    if (calls().size() == kMaxCallDepth)
        return exRunAlert(Alert::SystemProblem, fileErrorText(Error::OutOfMemory));

    const IconId caller = exCurrentIcon();
    const IconId interaction = iconIsResponse(icon) ? parent : IconId();
    if (interaction) exEraseOnMatch(icon);
    // Position and last response are saved before the child is entered, because the return has to
    // put both back. For a page `interaction` is null, and the return then restores no response.
    calls().push_back({kernelData().at, interaction, exLastResponse(interaction), icon});
    switchContext(caller, icon);

    exEditBranch(parent).called = true;
    if (kernelWaitsForInput()) executorOf(caller).suspend(caller);
    exNextLayerSeq();
    exEnterChild(parent, icon, countsAsTry ? FlowFlag::CountsAsTry : FlowFlags());
}

bool exReturnFromCall(IconId icon) {
    if (!isNewestCall(icon) || !iconIsValid(calls().back().caller.icon)) return false;
    // A copy, since `pop_back` destroys the frame that is still needed below.
    const CallFrame frame = calls().back();
    const IconId caller = frame.caller.icon;
    calls().pop_back();
    kernelData().at = frame.caller;
    kernelData().context = caller;
    exEndSyncWait();
    if (frame.interaction) {
        exEditBranch(frame.interaction).lastChild = frame.lastResponse;
        exRaiseEvent(RuntimeEvent::ResponseJudged);
    }

    switchContext(icon, caller);
    exEraseAfterReturn(icon);
    if (iconType(caller) == IconType::Interaction) exNoteEntered(caller);
    // The counterpart of `suspend` in `exCallResponse`, tested only once the caller's position is
    // back.
    if (kernelWaitsForInput()) executorOf(caller).resume(caller);
    return true;
}

// The return comes first, so that the jump starts from the caller with the frame already gone.
void exReturnAndJump(IconId icon) {
    const IconId parent = iconParent(icon);
    exReturnFromCall(icon);
    exEditBranch(parent).called = false;
    exJumpTo(parent, {});
    exStampIcon(parent);
}

// The saved position is lost and the present one stays, so the jump that drops the call must set a
// new one.
void exDropCall(IconId icon) {
    if (!isNewestCall(icon)) return;
    calls().pop_back();
    exRaiseEvent(RuntimeEvent::CallStack);
}

bool exCanTakeOverCall(IconId called, IconId other) {
    if (!other || iconParent(other) != iconParent(called)) return false;
    if (iconIsResponse(other)) return iconGetInfo(other, sel::kPerpetual);
    return iconIsFrameworkPage(called) && iconIsFrameworkPage(other);
}

// Only the called icon changes: `other` inherits the saved position and will return to the
// original caller.
void exHandOverCall(IconId called, IconId other) {
    if (!isNewestCall(called) || !exCanTakeOverCall(called, other)) return;
    calls().back().called = other;
    exRaiseEvent(RuntimeEvent::CallStack);
}

Call exCallFrame(int depth) {
    if (depth < 0 || depth >= exCallDepth()) return {};
    // Counts from the back: with three calls, depth 0 is element 2, depth 2 is element 0, and
    // depth 3 gives null ids.
    const CallFrame& frame = calls().rbegin()[depth];
    return {frame.caller.icon, frame.called};
}

int exCallDepth() { return int(calls().size()); }

IconId exCalledFrom(IconId icon) { return isNewestCall(icon) ? exCallFrame(0).caller : IconId(); }

// Searches the whole stack, not just the newest call. A Navigate icon that is set to call counts
// as absent whatever the stack holds.
bool exIsOnCallStack(IconId icon) {
    if (iconType(icon) == IconType::Navigate && iconGetInfo(icon, sel::kNavCall)) return false;
    return std::ranges::find(calls(), icon, &CallFrame::called) != calls().end();
}

std::string exCallStackText() {
    std::string text;
    for (int depth = 0; depth < exCallDepth(); ++depth) {
        const Call call = exCallFrame(depth);
        text += describe(call.called) + " called from " + describe(call.caller) + '\r';
    }
    return text;
}

}  // namespace loom
