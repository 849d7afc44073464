/*
 * Decides when the displays of an icon's branches go, and erases them as ranges of sequence
 * numbers. A branch record holds a bit for each erase moment that is waiting and a list of numbers
 * with their moments; leaving a child or registering a number fills it, and `exEraseChildren`
 * works it off when a moment comes. Displays of a called response are either registered with the
 * branch that was interrupted or kept as the one deferred range. Each range that is erased is also
 * declared dead, so no number in it is erased twice.
 */
#include "engine/erasing/erase_options.h"

#include <algorithm>

#include "engine/erasing/display_sequence.h"
#include "engine/executors/video_host.h"
#include "engine/kernel/branch_records.h"
#include "engine/kernel/call_stack.h"
#include "engine/kernel/kernel.h"
#include "engine/kernel/run_table.h"
#include "engine/objects/object_erasing.h"
#include "engine/presentation/screen_update.h"
#include "engine/sound/sound_playback.h"
#include "engine/transitions/transition_settings.h"
#include "media/video/video_drivers.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_walk.h"

namespace loom {
namespace {

using PendingErases = std::vector<PendingErase>;

constexpr unsigned bitOf(EraseWhen when) { return 1u << raw(when); }
// The bits of this moment and of all earlier ones: for a moment of value 1 it is 2 * 2 - 1 = 3,
// bits 0 and 1. It relies on the moments being ordered by value.
constexpr unsigned bitsUpTo(EraseWhen moment) { return 2 * bitOf(moment) - 1; }

int newestSequence() { return exSeqCounter() - 1; }

void eraseRange(SequenceRange range) {
    if (range.last < range.first) return;
    exEraseSequenceRange(range.first, range.last);
    exSeqKill(range.first, range.last);
}

void erasePlainly(SequenceRange range) {
    exClearTransition();
    eraseRange(range);
}

/// From a number up to the next of `others`.
SequenceRange rangeFrom(int first, const PendingErases& others) {
    int last = newestSequence();
    for (const PendingErase other : others) {
        if (other.sequence > first) last = std::min(last, other.sequence - 1);
    }
    return {first, last};
}

void addOnce(PendingErases& list, PendingErase erase) {
    if (std::ranges::find(list, erase) == list.end()) list.push_back(erase);
}

/// The icon's number, if anything has been stamped since it was entered.
int sequenceOfDisplays(IconId icon) {
    const int sequence = exIconLayerSeq(icon);
    return sequence <= newestSequence() ? sequence : 0;
}

/// Erases around the displays that stay longer.
void eraseSelectively(IconId icon, EraseWhen moment) {
    PendingErases due;
    PendingErases kept;
    const auto sort = [&](PendingErase erase) {
        // An erase whose moment is later than this one is kept. Children are sorted along with the
        // registered numbers, so one that stays becomes a pending erase of the branch.
        if (!exSeqIsDead(erase.sequence)) addOnce(erase.when > moment ? kept : due, erase);
    };
    for (const IconId child : iconChildren(icon)) sort({exRunEntry(child).sequence, exEraseOptionOf(child)});
    for (const PendingErase erase : exBranch(icon).pendingErases) sort(erase);
    exEditBranch(icon).pendingErases = kept;

    const Transition transition =
        iconType(icon) == IconType::Framework ? transIconTransition(icon) : Transition::None;
    for (const PendingErase erase : due) {
        // An earlier range may have covered this number. With 3 and 4 due, 6 kept and 9 the
        // newest, 3 erases 3 to 5; 4 is then skipped and 6 to 9 stay.
        if (exSeqIsDead(erase.sequence)) continue;
        exSetTransition(transition, icon);
        eraseRange(rangeFrom(erase.sequence, kept));
    }
}

/// A sound or a video that an icon has started goes when the icon's displays go.
void stopMediaWithin(IconId icon) {
    if (const IconId sound = exSoundPlayingIcon(); sound && iconIsWithin(sound, icon)) exSoundStop(true);
    if (const IconId video = vdoCurrentIcon(); video && iconIsWithin(video, icon) && vdoPlayerReady())
        vdoPlayer(VDO_STILL);
}

void stopMediaOfChildren(IconId icon, EraseWhen moment) {
    for (const IconId child : iconChildren(icon)) {
        if (exEraseOptionOf(child) <= moment) stopMediaWithin(child);
    }
}

/// The child of `container` in which the icon lies; the null id when it lies elsewhere.
IconId childHolding(IconId container, IconId icon) {
    while (icon && iconParent(icon) != container) icon = iconParent(icon);
    return icon;
}

/// The nearest icon with branches at or around the flow, and for a called flow at or around its caller.
IconId branchingIconOfFlow() {
    int depth = 0;
    for (IconId icon = exCurrentIcon(); icon;) {
        if (iconHasChildLists(icon)) return icon;
        const Call call = exCallFrame(depth);
        if (icon == call.called) ++depth;
        icon = icon == call.called ? call.caller : iconParent(icon);
    }
    return {};
}

bool matchesCursorInArea(IconId response) {
    const bool isHot =
        iconIsResponse(response, AttachKind::HotSpot) || iconIsResponse(response, AttachKind::HotObject);
    return isHot && iconGetInfo(response, sel::kMatchCursorInArea);
}

/// What the interrupted branch shows from now on is its own again.
void leaveToCaller(IconId called) {
    const IconId branching = branchingIconOfFlow();
    if (!branching) return;
    exEraseRegisterResponse(branching, called);
    const IconId branch = childHolding(branching, exCurrentIcon());
    // Registers the number that will be given next, with the branch's own erase option. This ends
    // the called icon's range just before it, so later displays of the branch do not go with the
    // call.
    if (branch && branch != called) exEraseRegister(branching, exSeqCounter(), exEraseOptionOf(branch));
}

}  // namespace

// Only icons attached outside a framework carry an option of their own; inside one, pages go after
// the next entry and other icons upon exit.
EraseWhen exEraseOptionOf(IconId icon) {
    if (iconType(iconParent(icon)) != IconType::Framework) return iconGetInfo(icon, sel::kAttachedEraseWhen);
    return iconIsFrameworkPage(icon) ? EraseWhen::AfterNextEntry : EraseWhen::UponExit;
}

void exEraseChildLeft(IconId parent, IconId child) {
    if (sequenceOfDisplays(child) == 0) {
        // With nothing on the screen there is nothing to erase later, so the stamp is cleared and
        // no moment is noted.
        exRunEntry(child).sequence = 0;
    } else {
        exEditBranch(parent).pendingEraseBits |= bitOf(exEraseOptionOf(child));
    }
}

void exEraseChildren(IconId icon, EraseWhen moment) {
    // Comes before the test of the pending bits, because a child may play a sound or video without
    // having shown anything.
    stopMediaOfChildren(icon, moment);
    const unsigned pending = exBranch(icon).pendingEraseBits;
    if (pending == 0) return;
    if (pending & bitsUpTo(moment)) {
        exEditBranch(icon).pendingEraseBits &= ~bitsUpTo(moment);
        const int own = exIconLayerSeq(icon);
        // When the value is no greater than the mask, no later moment is waiting: with moment 1,
        // bits 011 pass and 101 do not. Everything behind the icon can then go in one range. This
        // needs a live number of its own, since with 0 the range would start at 1 and take in
        // displays from before the icon.
        if (pending <= bitsUpTo(moment) && !exBranch(icon).called && own != 0) {
            exEditBranch(icon).pendingErases.clear();
            erasePlainly({own + 1, newestSequence()});
        } else {
            eraseSelectively(icon, moment);
        }
    }
    if (moment == EraseWhen::UponExit) {
        exEditBranch(icon).pendingEraseBits = 0;
        exEditBranch(icon).pendingErases.clear();
    }
}

void exEraseRegister(IconId branching, int sequence, EraseWhen when) {
    BranchRecord& record = exEditBranch(branching);
    addOnce(record.pendingErases, {uint16_t(sequence), when});
    // The bit has to go with the list entry, because `exEraseChildren` returns early when no bit
    // is set.
    record.pendingEraseBits |= bitOf(when);
}

void exEraseRegisterResponse(IconId branching, IconId response) {
    const int sequence = sequenceOfDisplays(response);
    if (sequence == 0) return;
    const IconId branch = childHolding(branching, response);
    const EraseWhen own = exEraseOptionOf(response);
    // The display goes at the earlier of two moments: its own, or that of the branch it lies in.
    exEraseRegister(branching, sequence, branch ? std::min(own, exEraseOptionOf(branch)) : own);
}

void exEraseOnMatch(IconId response) {
    const IconId branching = branchingIconOfFlow();
    if (!branching || iconType(branching) == IconType::Framework) return;
    int newest = 0;
    for (const IconId sibling : iconChildren(iconParent(response)))
        newest = std::max(newest, exIconLayerSeq(sibling));

    PendingErases& pending = exEditBranch(branching).pendingErases;
    // Goes on only if the newest display among the responses was registered to go after the next
    // entry; removing it from the list first keeps that entry from being worked off again.
    if (std::erase(pending, PendingErase{uint16_t(newest), EraseWhen::AfterNextEntry}) == 0) return;
    eraseRange(rangeFrom(newest, pending));
}

void exEraseAfterReturn(IconId called) {
    const int sequence = sequenceOfDisplays(called);
    if (sequence == 0) return;
    const EraseWhen when = exEraseOptionOf(called);
    if (when != EraseWhen::BeforeNextEntry) leaveToCaller(called);
    // Displays with a later moment have just been registered with the caller's branch and need no
    // deferring.
    if (when > EraseWhen::AfterNextEntry) return;

    // There is room for one deferred range, so the previous one is erased before this one takes
    // its place.
    exErasePendingAfterReturn();
    exSeqDeferredRange() = {sequence, newestSequence()};
    // What a response shows while the pointer is in its area stays for as long as that.
    if (when == EraseWhen::BeforeNextEntry && !matchesCursorInArea(called)) exErasePendingAfterReturn();
}

void exErasePendingAfterReturn() {
    // The range is emptied before the erasing starts, so a second call finds nothing to do.
    if (const auto range = std::exchange(exSeqDeferredRange(), std::nullopt)) erasePlainly(*range);
}

void exErasePane(IconId framework, IconId iconOnPane) {
    // The pane's displays begin with the first icon of the list that `iconOnPane` is in, so its
    // number stands for them all.
    const IconId first = iconFirstChild(framework, iconListOf(framework, iconOnPane));
    if (const int sequence = sequenceOfDisplays(first))
        exEraseRegister(framework, sequence, EraseWhen::UponExit);
}

void exEraseFollowing(IconId icon) {
    // Starting at the counter makes the range empty when no following icon has a live number. With
    // the counter at 10 and followers at 6 and 8, 6 to 9 go.
    int first = exSeqCounter();
    for (const IconId following : iconFollowingSiblings(icon)) {
        if (const int sequence = exIconLayerSeq(following)) first = std::min(first, sequence);
        exRunEntry(following).sequence = 0;
        stopMediaWithin(following);
    }
    eraseRange({first, newestSequence()});
}

// Objects in `kept` are left untouched whether the others are being erased or restored.
void exEraseMatching(const std::vector<IconObjectRef>& kept, bool erase) {
    exForEachObject([&](DisplayObject& object, EngineTrailer& trailer) {
        if (std::ranges::find(kept, trailer.ref()) != kept.end()) return;
        if (erase) {
            exObjectErase(object);
        } else {
            exObjectRestore(object);
        }
    });
}

}  // namespace loom
