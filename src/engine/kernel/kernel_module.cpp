/*
 * Owns the kernel's single record, carries it through the saving and resuming of a run, and keeps
 * it valid when icons are removed. Saving puts the calls and the icon log into state slots of
 * their own, then writes a descriptor with the slot numbers and the current position. Restoring
 * reads the fields in exactly that order, and needs the calls back before the position, which is
 * checked against their number. Releasing clears the record but leaves the slots; stopping deletes
 * them first.
 */
#include "engine/kernel/icon_evaluation.h"
#include "engine/kernel/kernel_data.h"
#include "engine/kernel/pending_action.h"
#include "engine/kernel/stored_state.h"
#include "engine/run/host.h"
#include "storage/icons/file_selectors.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_tree.h"
#include "storage/records/file_indexes.h"

namespace loom {
namespace {

// The numbers and padding that `save` writes come to 68 bytes, which leaves 24 for its six course
// icons. A change to its fields has to be matched here and in `restore`.
constexpr size_t kDescriptorSize = 92;
/// A spare word and the pending action, which does not outlive a session.
constexpr size_t kUnusedHeadSize = 20;
// Precedes the slot number of the calls; written as zeros and skipped when read.
constexpr size_t kHandleSize = 4;

constexpr IconId kTopIcon = topIcon(kCourseFile);

KernelData kernel;

/// The calculation that waits is not saved, so a resumed run goes on behind it.
KernelState savedState(KernelState state) {
    return state == KernelState::SyncWait || state == KernelState::MouseWait ? KernelState::Execute : state;
}

// The icon's type and the call depth add nothing to the position. They are there for
// `readPosition` to compare, so that a record which no longer fits the course is refused.
void writePosition(ByteWriter& out, const KernelPosition& position, size_t callDepth) {
    writeCourseIcon(out, position.icon);
    out.i16(raw(iconType(position.icon))).i32(raw(savedState(position.state))).i16(callDepth);
    for (const IconId icon : {position.decision, position.interaction, position.framework}) {
        writeCourseIcon(out, icon);
    }
}

KernelPosition readPosition(ByteReader& in, size_t callDepth) {
    const IconId icon = readCourseIcon(in);
    const int type = in.i16();
    const uint32_t state = in.u32();
    const bool stateIsSaved = state <= raw(KernelState::Holding) && state != raw(KernelState::MouseWait);
    // A mismatch marks the reader as failed instead of returning early; callers must test
    // `in.ok()` before they rely on the position.
    if (in.u16() != callDepth || type != raw(iconType(icon)) || !stateIsSaved) in.fail();
    // The braces guarantee evaluation from left to right, which keeps the three reads in the order
    // they were written: decision, interaction, framework.
    return {icon, KernelState(state), readCourseIcon(in), readCourseIcon(in), readCourseIcon(in)};
}

Error saveCalls() {
    StateGroup frames;
    for (const CallFrame& frame : kernel.calls) {
        ByteWriter out;
        // The depth is the number of frames below this one: the first has depth 0 but is stored
        // under number 1. The current position is saved with the full count.
        writePosition(out, frame.caller, frames.size());
        for (const IconId icon : {frame.interaction, frame.lastResponse, frame.called}) {
            writeCourseIcon(out, icon);
        }
        frames.emplace(frames.size() + 1, out.take());
    }
    return exGroupStore(kernel.callsSlot, frames);
}

bool restoreCalls() {
    const Result<StateGroup> frames = exGroupGet(kernel.callsSlot);
    if (!frames || frames->size() > kMaxCallDepth) return false;
    for (const auto& [number, stored] : *frames) {
        ByteReader in(stored);
        // The new frame is built before it is appended, so `size()` is still the number of frames
        // below it, as in `saveCalls`. The frames must therefore come in the order of their
        // numbers.
        kernel.calls.push_back({readPosition(in, kernel.calls.size()), readCourseIcon(in), readCourseIcon(in),
                                readCourseIcon(in)});
        if (!in.ok() || !in.atEnd()) return false;
    }
    return true;
}

Error saveLog() {
    // An empty log is not stored, and `restoreLog` in turn expects it to have no slot.
    if (kernel.log.size == 0) return Error::None;
    ByteWriter out;
    for (const IconId icon : kernel.log.entries) writeCourseIcon(out, icon);
    return exSlotStore(kernel.log.slot, out.take());
}

bool restoreLog() {
    IconLog& log = kernel.log;
    // Both values come from the saved record. The ring has `kMaxIconLogSize + 1` entries, so a
    // position equal to the maximum is still a valid index.
    if (log.size > kMaxIconLogSize || log.position > kMaxIconLogSize) return false;
    if (log.size == 0) return log.slot == StateSlot::None;
    const Bytes stored = exSlotGet(log.slot).valueOr({});
    ByteReader in(stored);
    for (IconId& icon : log.entries) icon = readCourseIcon(in);
    return in.ok();
}

void announceRunState() {
    engineHooks().runStateChanged();
    engineHooks().controlPanelOutdated();
}

/// To the nearest icon that stays.
void stepOffRemovedIcons(KernelPosition& position, const AuthoringChange& change) {
    // Repeats until it meets an icon that stays. With A, B and C in a map, removing A and B leads
    // from A to C, to be entered. Removing all three leads to the map, which is `Done`. A removed
    // branch leads to its parent, which is entered afresh. If the parent goes too, the climb
    // continues.
    while (position.icon && change.removes(position.icon)) {
        const IconId parent = iconParent(position.icon);
        const IconId next = iconNextSibling(position.icon);
        const bool isBranch = iconHasChildLists(parent);
        position.icon = isBranch || !next ? parent : next;
        position.state = isBranch || next ? KernelState::Enter : KernelState::Done;
    }
    // Nothing is left above, so the run counts as ended. The assignment also clears the current
    // Decision, Interaction and Framework.
    if (!position.icon) position = {kTopIcon, KernelState::Ended};
    for (IconId* icon : {&position.decision, &position.interaction, &position.framework}) {
        if (change.removes(*icon)) *icon = {};
    }
}

class KernelModule : public RuntimeModule {
public:
    Error initialise(bool) override {
        // Fields not named here return to their defaults, so calls and log are empty and the state
        // is `Enter`: the first step enters the top icon.
        kernel = {.at = {kTopIcon},
                  .context = kTopIcon,
                  .resume = iconGetInfo(kTopIcon, sel::kResumeOnReturn),
                  .trackAll = iconGetInfo(kTopIcon, sel::kTrackAllInteractions)};
        exDropPendingAction();
        announceRunState();
        return Error::None;
    }

    size_t descriptorSize() const override { return kDescriptorSize; }

    Error save(ByteWriter& out) override {
        // Calls and log are stored first, because the descriptor below records the slots that hold
        // them. If either fails, no descriptor is written.
        if (const Error error = saveCalls(); failed(error)) return error;
        if (const Error error = saveLog(); failed(error)) return error;

        const IconLog& log = kernel.log;
        out.zeros(kUnusedHeadSize).u16(log.size).u16(log.position).u32(log.wrapped).u16(raw(log.slot));
        out.zeros(kHandleSize).u16(raw(kernel.callsSlot));
        out.u32(kernel.resume).u32(kernel.clickRepeatArmed).u32(kernel.clickRepeatSeen);
        out.u16(kernel.resumeIcon.number());
        writeCourseIcon(out, kernel.navigation.from);
        writeCourseIcon(out, kernel.navigation.to);
        out.u32(kernel.navigation.flags.bits()).u32(kernel.trackAll).u16(kernel.exitIcon.number());
        writePosition(out, kernel.at, kernel.calls.size());
        return Error::None;
    }

    Error restore(ByteReader& in) override {
        // `restoreCalls` appends to the list of calls, so an earlier run's frames must be gone
        // first.
        release();
        in.skip(kUnusedHeadSize);
        kernel.log = {
            .size = in.u16(), .position = in.u16(), .wrapped = in.u32() != 0, .slot = StateSlot(in.u16())};
        kernel.callsSlot = StateSlot(in.skip(kHandleSize).u16());
        if (!restoreLog() || !restoreCalls()) return kUnusableState;

        kernel.resume = in.u32();
        kernel.clickRepeatArmed = in.u32();
        kernel.clickRepeatSeen = in.u32();
        kernel.resumeIcon = kTopIcon.withNumber(in.u16());
        kernel.navigation = {readCourseIcon(in), readCourseIcon(in), FlowFlags::fromBits(in.u32())};
        kernel.trackAll = in.u32();
        kernel.exitIcon = kTopIcon.withNumber(in.u16());
        // Works only after `restoreCalls`, since the depth saved with the position must equal the
        // number of calls.
        kernel.at = readPosition(in, kernel.calls.size());
        // The context is not saved; it starts out as the current icon.
        kernel.context = kernel.at.icon;
        // A restored run stands still until `resume` is called.
        kernel.paused = true;
        return in.ok() && kernel.at.icon ? Error::None : kUnusableState;
    }

    void release() override {
        kernel = {};
        exDropPendingAction();
        exForgetLoadedCode();
    }

    void stop() override {
        // The slot numbers are in the record that `release` clears, so the slots have to be
        // deleted before it.
        exSlotDelete(kernel.callsSlot);
        exSlotDelete(kernel.log.slot);
        release();
    }

    void pause() override { setPaused(true); }
    void resume() override { setPaused(false); }

    void authoringChanged(const AuthoringChange& change) override {
        if (change.kind != AuthoringChange::Kind::IconsRemoved) return;
        stepOffRemovedIcons(kernel.at, change);
        kernel.context = kernel.at.icon;
        // A number that is given up may soon be another icon's.
        for (IconId* icon : {&kernel.resumeIcon, &kernel.exitIcon, &kernel.lastEmptyIcon}) {
            if (change.removes(*icon)) *icon = {};
        }
        // A call whose called icon is gone is dropped. The others stay, and only the place they
        // return to is moved if its icon was removed.
        std::erase_if(kernel.calls, [&](const CallFrame& frame) { return change.removes(frame.called); });
        for (CallFrame& frame : kernel.calls) stepOffRemovedIcons(frame.caller, change);
    }

private:
    static void setPaused(bool paused) {
        kernel.paused = paused;
        announceRunState();
    }
};

}  // namespace

KernelData& kernelData() { return kernel; }

RuntimeModule& kernelModule() {
    static KernelModule module;
    return module;
}

}  // namespace loom
