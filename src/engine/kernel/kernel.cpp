// Reading and moving the kernel's position.

#include "engine/kernel/kernel.h"

#include "engine/erasing/erase_options.h"
#include "engine/kernel/host.h"
#include "engine/kernel/kernel_data.h"
#include "engine/kernel/pending_action.h"
#include "engine/kernel/run_table.h"
#include "engine/objects/object_erasing.h"
#include "engine/objects/runtime_object.h"
#include "engine/run/run.h"
#include "engine/tracking/live_expressions.h"
#include "graphics/screen/presentation_screen.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_tree.h"

namespace loom {
namespace {

// Every change of place or state made below goes through this one record.
KernelPosition& position() { return kernelData().at; }

bool stateIsOneOf(std::initializer_list<KernelState> states) {
    return std::find(states.begin(), states.end(), position().state) != states.end();
}

// Acts only while the kernel still stands in `from`. If the wait was already left, by a move to
// another icon for instance, the newer state stays as it is.
void changeState(KernelState from, KernelState to) {
    if (position().state == from) position().state = to;
}

// Stores the new icon first and compares it with the old one, so entering the same icon again
// raises no event.
void noteCurrent(IconId& current, IconId icon, RuntimeEvent changed) {
    if (std::exchange(current, icon) != icon) exRaiseEvent(changed);
}

/// Where the icon waits in that state, it goes on in the next.
bool endWaitAt(KernelPosition& place, IconId icon, KernelState waiting, KernelState next) {
    // Both icon and state must match. An icon that is current but already `Done` is left alone,
    // and the caller learns that there was no wait to end.
    if (place.icon != icon || place.state != waiting) return false;
    place.state = next;
    return true;
}

/// At the current position, or where a call interrupted the wait: the call returns to the state left there.
bool endWait(IconId icon, KernelState waiting, KernelState next) {
    auto& calls = kernelData().calls;
    // The current position is tried first, then the callers from the newest call to the oldest.
    // The search stops at the first match, so one request ends one wait even if the same icon
    // waits in several frames.
    return endWaitAt(position(), icon, waiting, next) ||
           std::any_of(calls.rbegin(), calls.rend(),
                       [&](CallFrame& frame) { return endWaitAt(frame.caller, icon, waiting, next); });
}

}  // namespace

IconId exCurrentIcon() { return position().icon; }
IconId exContextIcon() { return kernelData().context; }
KernelState exKernelState() { return position().state; }
IconId exCurrentInteraction() { return position().interaction; }
IconId exCurrentDecision() { return position().decision; }
IconId exCurrentFramework() { return position().framework; }
bool exIsPaused() { return kernelData().paused; }

bool exIsBusy() {
    using enum KernelState;
    // A run that is inactive, paused or without a window is not busy, whatever its state.
    // Otherwise a pending action counts as work even while the icon is in `Waiting`.
    if (!exRunIsActive() || exIsPaused() || !screenWindow()) return false;
    return stateIsOneOf({Enter, Done, Execute, Leave}) || exActionIsPending();
}

bool exStateAllowsEvents() {
    using enum KernelState;
    return !stateIsOneOf({MouseWait, Execute, SyncWait});
}

bool exIsEnded() { return position().state == KernelState::Ended; }

bool exIsCurrentWaiting(IconId icon) {
    using enum KernelState;
    // `Done`, `PauseBeforeExit`, `Leave`, `Ended` and `Holding` are missing here, because the
    // icon's own work is over by then.
    return icon == exCurrentIcon() && stateIsOneOf({Enter, Waiting, MouseWait, Execute, SyncWait, SoundWait});
}

void exMoveTo(IconId icon, KernelState state) {
    // Position and context move together. The current Interaction, Decision and Framework stay as
    // they were, so a caller that changes them must also use `exNoteEntered`.
    position().icon = kernelData().context = icon;
    position().state = state;
}

void exNoteEntered(IconId icon) {
    switch (iconType(icon)) {
    case IconType::Interaction:
        return noteCurrent(position().interaction, icon, RuntimeEvent::ResponseJudged);
    case IconType::Decision: return noteCurrent(position().decision, icon, RuntimeEvent::PathTaken);
    case IconType::Framework: return noteCurrent(position().framework, icon, RuntimeEvent::Page);
    default: return;
    }
}

void exRaiseWithinChanged(IconId icon) {
    // The run table's flag is looked at first, so an icon that nothing listens to costs no more
    // than this test.
    if (exRunEntry(icon).listened) exRaiseEventIfListened(RuntimeEvent::IconEntered, icon);
}

void exEnterChild(IconId parent, IconId child, FlowFlags flags) {
    if (iconType(parent) == IconType::Interaction) exErasePendingAfterReturn();
    if (flags.has(FlowFlag::Erase)) exEraseChildren(parent, EraseWhen::AfterNextEntry);
    // A nested icon of the same kind may have become the current one during an earlier branch, so
    // the parent is noted again before its child starts.
    exNoteEntered(parent);
    exMoveTo(child, KernelState::Enter);
    // This comes last so that the executor finds the child already current, and a move of its own
    // is not overwritten by `exMoveTo`.
    executorOf(parent).childEntered(parent, child, flags);
}

void exStartWaiting() { position().state = KernelState::Waiting; }

// The icon goes on at `Done`, so the next step finishes it and does not run its executor again.
bool exStopWaiting(IconId icon) { return endWait(icon, KernelState::Waiting, KernelState::Done); }

void exHoldKernel() { position().state = KernelState::Holding; }

void exStartSoundWait() { position().state = KernelState::SoundWait; }

bool exEndSoundWait(IconId icon) { return endWait(icon, KernelState::SoundWait, KernelState::Enter); }

void exPauseBeforeExit(IconId icon) {
    // The old context has to be read before `exMoveTo` replaces it. It is needed to tell whether
    // listeners must hear of both the place left and the place reached.
    const IconId before = exContextIcon();
    exMoveTo(icon, KernelState::PauseBeforeExit);
    if (!iconIsWithin(icon, before)) {
        exRaiseWithinChanged(before);
        exRaiseWithinChanged(icon);
    }
    // An Interaction gets the button only if its property asks for one; other icons always get it.
    // Without a button, `exEndPauseBeforeExit` succeeds even without `force`.
    if (iconType(icon) != IconType::Interaction || iconGetInfo(icon, sel::kPauseShowButton)) {
        responseHost().createContinueButton(icon);
    }
}

bool exEndPauseBeforeExit(bool force) {
    if (position().state != KernelState::PauseBeforeExit) return false;
    if (!force && exObjectExists(exCurrentIcon(), ObjectNumber::ContinueButton)) return false;
    exObjectErase(exCurrentIcon(), ObjectNumber::ContinueButton);
    // `Leave` and not `Done`: from `Done` the next step would ask about the pause again and start
    // it anew.
    position().state = KernelState::Leave;
    return true;
}

void exEnterWaitState() { position().state = KernelState::MouseWait; }
// Goes back to `Execute`, the state in which `enter` runs an icon's calculation, so the rest of
// that calculation runs as it did before the wait.
void exEndWaitState() { changeState(KernelState::MouseWait, KernelState::Execute); }
void exEnterSyncWait() { position().state = KernelState::SyncWait; }
void exEndSyncWait() { changeState(KernelState::SyncWait, KernelState::Execute); }

bool exSendClick(Point point) {
    const IconId icon = exCurrentIcon();
    // The executor is asked only in `Waiting`. In any other state the click counts as not taken.
    return exKernelState() == KernelState::Waiting && executorOf(icon).clicked(icon, point);
}

bool exSendKey(int32_t key) {
    const IconId icon = exCurrentIcon();
    return exKernelState() == KernelState::Waiting && executorOf(icon).keyPressed(icon, key);
}

bool exSendHeldValue(int32_t key) {
    // While the kernel holds, the value counts as taken whatever the executor answers.
    if (exKernelState() != KernelState::Holding) return false;
    executorOf(exCurrentIcon()).keyPressed(exCurrentIcon(), key);
    return true;
}

void exArmClickRepeat(bool armed) {
    // Arming and disarming both forget an earlier click or key, so a new repetition never ends
    // because of an old one.
    kernelData().clickRepeatArmed = armed;
    kernelData().clickRepeatSeen = false;
}

bool exTakeClickRepeat() {
    // True once per arming: the first call marks the input as seen, and later calls answer false
    // until it is armed again. While unarmed, the mark is not touched.
    return kernelData().clickRepeatArmed && !std::exchange(kernelData().clickRepeatSeen, true);
}

bool exClickRepeatSeen() { return kernelData().clickRepeatArmed && kernelData().clickRepeatSeen; }

}  // namespace loom
