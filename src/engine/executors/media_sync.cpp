#include "engine/executors/media_sync.h"

#include <array>
#include <unordered_map>
#include <unordered_set>

#include "engine/controls/clocks.h"
#include "engine/kernel/icon_evaluation.h"
#include "engine/kernel/kernel.h"
#include "engine/objects/object_erasing.h"
#include "engine/tracking/live_expressions.h"
#include "lang/values/conversion.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_tree.h"

namespace loom {
namespace {

constexpr int kNestingLevels = 10;
constexpr PropertyTag kPosition = PropertyTag::SyncPosition;

/// Two reasons to hold a branch, lifted apart.
struct ChildHold {
    bool forEntry = false;
    bool forCall = false;
};

struct SyncState {
    std::array<int, kNestingLevels> counters{};
    int depth = -1;
    std::unordered_map<uint32_t, ChildHold> holds;
    /// Media icons one of whose branches has run since they last carried on.
    std::unordered_map<uint32_t, bool> branchRan;
    /// Media icons that have a level, which they give back when they are left.
    std::unordered_set<uint32_t> withLevel;
};

SyncState state;

ChildHold& holdOf(IconId child) { return state.holds[child.bits()]; }

bool isSeconds(IconId child) { return iconGetInfo(child, sel::kSyncType) == SyncType::Seconds; }

bool positionHolds(IconId child) { return exEvalIconBool(child, kPosition, false); }

void setUp(IconId child) {
    state.holds.erase(child.bits());
    if (isSeconds(child)) {
        exClockCreate(child, {.limitMs = exEvalIconMilliseconds(child, PropertyTag::SyncTime)});
        return;
    }
    if (exTrackAddFromProperty(TriggerKind::MediaSync, child, kPosition, LiveFlag::Condition))
        exTrackValueSet(child, kPosition, int32_t(positionHolds(child)));
}

void takeDown(IconId child) {
    state.holds.erase(child.bits());
    if (isSeconds(child)) {
        exObjectErase(child, ObjectNumber::Clock);
    } else {
        exTrackReset(child, kPosition);
    }
}

void hold(IconId child, bool forEntry) {
    ChildHold& held = holdOf(child);
    (forEntry ? held.forEntry : held.forCall) = true;
    if (isSeconds(child)) {
        exClockControl(child, StopwatchOp::SetPause2);
    } else {
        exLiveSetFlags(child, kPosition, LiveFlag::Condition | LiveFlag::Suspended);
    }
}

/// A condition that rose while the branch was held enters it at the tracker's next round, once every branch
/// has been told to go on, so that entering it holds them all again; one that stays true does not again.
void listenAgain(IconId child) {
    const std::optional<Value> before = exLiveValueGet(child, kPosition);
    if (!before) return;
    exLiveSetFlags(child, kPosition, LiveFlag::Condition);
    const bool holds = positionHolds(child);
    if (holds && !valueIsTrue(*before)) {
        exTrackValueSet(child, kPosition, 0);
        exLiveMarkDirty(child, kPosition);
        return;
    }
    exTrackValueSet(child, kPosition, int32_t(holds));
}

void release(IconId child, bool forEntry) {
    ChildHold& held = holdOf(child);
    (forEntry ? held.forEntry : held.forCall) = false;
    if (held.forEntry || held.forCall) return;
    if (isSeconds(child)) {
        exClockControl(child, StopwatchOp::ClearPause2);
    } else {
        listenAgain(child);
    }
}

}  // namespace

/// The flow goes into the branch, unless the branch is not active now: a time or a rise that passes then is
/// gone. While the flow is elsewhere, in another branch of the media icon that rose with it, the rise is kept
/// for when the media icon holds the flow again.
void exSyncEnterChild(IconId child) {
    const IconId media = iconParent(child);
    if (!exEvalIconBool(child, PropertyTag::ActiveIf, true)) return;
    if (!exIsCurrentWaiting(media)) {
        if (!isSeconds(child) && exLiveValueGet(child, kPosition)) exTrackValueSet(child, kPosition, 0);
        return;
    }
    exEnterChild(media, child, FlowFlag::Erase);
}

void exSyncNestingReset() { state = {}; }

bool exSyncPush() {
    if (state.depth >= kNestingLevels - 1) return false;
    state.counters[size_t(++state.depth)] = 0;
    return true;
}

bool exSyncPop() {
    if (state.depth < 0) return false;
    --state.depth;
    return true;
}

void exSyncRestart() {
    if (state.depth >= 0) state.counters[size_t(state.depth)] = 0;
}

IconId exSyncNextChild(IconId media) {
    if (state.depth < 0) return {};
    return iconNthChild(++state.counters[size_t(state.depth)], media);
}

bool exSyncHasChildren(IconId media) { return iconChildCount(media) > 0; }

void exSyncSend(IconId media, SyncMessage message) {
    for (IconId child = iconFirstChild(media); child; child = iconNextSibling(child))
        exSyncChildMessage(child, message);
}

void exSyncChildMessage(IconId child, SyncMessage message) {
    switch (message) {
    case SyncMessage::SetUp: return setUp(child);
    case SyncMessage::Leave: return takeDown(child);
    case SyncMessage::HoldForEntry: return hold(child, true);
    case SyncMessage::HoldForCall: return hold(child, false);
    case SyncMessage::ResumeEntry: return release(child, true);
    case SyncMessage::ResumeCall: return release(child, false);
    case SyncMessage::TimeUp:
        // The clock is spent: the branch may need one of its own, as a Wait with a time limit does.
        exObjectErase(child, ObjectNumber::Clock);
        return exSyncEnterChild(child);
    case SyncMessage::PositionRose: return exSyncEnterChild(child);
    }
}

void exSyncMediaEntered(IconId media) {
    // A level too deep only loses the count of branches; they still watch.
    if (exSyncPush()) state.withLevel.insert(media.bits());
    state.branchRan.erase(media.bits());
    exSyncSend(media, SyncMessage::SetUp);
}

void exSyncMediaLeft(IconId media) {
    exSyncSend(media, SyncMessage::Leave);
    state.branchRan.erase(media.bits());
    if (state.withLevel.erase(media.bits())) exSyncPop();
}

void exSyncBranchEntered(IconId media) {
    state.branchRan[media.bits()] = true;
    exSyncSend(media, SyncMessage::HoldForEntry);
}

bool exSyncCarryOn(IconId media) {
    if (!exSyncHasChildren(media)) return false;
    if (const auto ran = state.branchRan.find(media.bits()); ran != state.branchRan.end() && ran->second) {
        ran->second = false;
        exSyncSend(media, SyncMessage::ResumeEntry);
    }
    return true;
}

void exSyncSuspend(IconId media) {
    exSyncSend(media, SyncMessage::HoldForCall);
    exSyncSend(media, SyncMessage::HoldForEntry);
}

void exSyncResume(IconId media) {
    exSyncSend(media, SyncMessage::ResumeEntry);
    exSyncSend(media, SyncMessage::ResumeCall);
}

void exSyncTrackerChanged(IconId child, PropertyTag tag, Value& value, int32_t) {
    if (tag == kPosition && valueIsTrue(value)) exSyncChildMessage(child, SyncMessage::PositionRose);
}

void exSyncStartUp() { setTriggerHandler(TriggerKind::MediaSync, exSyncTrackerChanged); }

}  // namespace loom
