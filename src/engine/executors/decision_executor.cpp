/*
 * Runs a decision icon as a loop over its child paths. `enter` prepares paths, clock and click
 * watch, `execute` settles whether another pass is due and notes it in `maySelect`, and `carryOn`
 * acts on that note by choosing and entering a path. `childEntered` then counts the path and marks
 * it as used. The branch record carries the flags between these steps, and the run table holds the
 * availability of each path.
 */
#include <algorithm>

#include "core/input/input_queries.h"
#include "core/random.h"
#include "engine/executors/executors.h"
#include "engine/kernel/branch_records.h"
#include "engine/kernel/flow_jumps.h"
#include "engine/kernel/host.h"
#include "engine/kernel/icon_evaluation.h"
#include "engine/kernel/kernel.h"
#include "engine/kernel/run_table.h"
#include "engine/objects/object_erasing.h"
#include "engine/presentation/screen_update.h"
#include "engine/run/session.h"
#include "engine/tracking/live_expressions.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_walk.h"

namespace loom {
namespace {

DecisionRepeat repeatOf(IconId decision) { return iconGetInfo(decision, sel::kDecisionRepeat); }

bool allPathsWereTaken(IconId decision) {
    const auto paths = iconChildren(decision);
    // Asks for the times selected and not for availability, because `availablePaths` makes used-up
    // paths available again and the loop would then miss its end.
    return std::all_of(paths.begin(), paths.end(),
                       [](IconId path) { return exRunEntry(path).timesSelected != 0; });
}

// Asked before each pass. With 3 repeats the loop goes on at counts 0, 1 and 2 and stops at 3;
// with 0 it makes no pass at all. Without repetition, one counted pass is enough.
bool hasRepeatedEnough(IconId decision) {
    switch (repeatOf(decision)) {
    case DecisionRepeat::UntilAllPathsUsed: return allPathsWereTaken(decision);
    case DecisionRepeat::FixedNumberOfTimes:
        return exIconCounter(decision) >= exEvalIconInt(decision, PropertyTag::RepeatTimes, 1);
    case DecisionRepeat::UntilClickKeypress: return exClickRepeatSeen();
    case DecisionRepeat::UntilTrue: return exEvalIconBool(decision, PropertyTag::RepeatCondition, true);
    case DecisionRepeat::DontRepeat: break;
    }
    return exIconCounter(decision) > 0;
}

/// All of them again once they are used up.
std::vector<IconId> availablePaths(IconId decision) {
    std::vector<IconId> paths = iconChildren(decision).toVector();
    const auto isUsed = [](IconId path) { return !exRunEntry(path).available; };
    // The test reads the run table afresh, so after this reset the line below removes nothing: of
    // three used paths, all three come back. Without children the list stays empty.
    if (std::ranges::all_of(paths, isUsed)) exDecisionResetPaths(decision);
    std::erase_if(paths, isUsed);
    return paths;
}

// The list must not be empty, as the remainder by zero is undefined; `choosePath` returns before
// that.
IconId anyOf(const std::vector<IconId>& paths) { return paths[randomNext() % paths.size()]; }

IconId choosePath(IconId decision) {
    const std::vector<IconId> available = availablePaths(decision);
    if (available.empty()) return {};
    switch (iconGetInfo(decision, sel::kDecisionBranching)) {
    case DecisionBranching::Sequentially: break;
    case DecisionBranching::RandomToUnusedPath: return anyOf(available);
    case DecisionBranching::RandomToAnyPath: return anyOf(iconChildren(decision).toVector());
    case DecisionBranching::ToCalculatedPath:
        const int number = exEvalIconInt(decision, PropertyTag::CalculatedPath, 0);
        // Paths are numbered from 1. Zero or less gives a null icon, upon which `carryOn` enters
        // nothing.
        return number > 0 ? iconNthChild(number, decision) : IconId();
    }
    // The first unused path in child order: with the first of three used, this is the second.
    return available.front();
}

/// A loop waits for one step whenever there is input, so that it never shuts the learner out.
bool yieldsToInput(IconId decision) {
    if (repeatOf(decision) == DecisionRepeat::DontRepeat) return false;
    // Already waiting from an earlier call: the step is put off further until the wait can be
    // stopped.
    if (exKernelState() == KernelState::Waiting) return !exStopWaiting(decision);
    if (responseHost().keysAreQueued() || utilMessagePending()) {
        exStartWaiting();
        return true;
    }
    exUpdateScreen();
    return false;
}

class DecisionExecutor : public IconExecutor {
public:
    void enter(IconId decision) override {
        // After a time-out the flow jumps back here with `timedOut` still set. Preparing again
        // would start a new clock and restart the branches, so all is left for `execute` to end.
        if (!iconFirstChild(decision) || exBranch(decision).timedOut) return;
        if (iconGetInfo(decision, sel::kResetPathsOnEntry)) exDecisionResetPaths(decision);
        exRestartBranches(decision);
        exEditBranch(decision).timeExpired = false;
        // A limit of zero means no clock.
        if (const uint32_t limit = exEvalIconMilliseconds(decision, PropertyTag::DecisionTimeLimit)) {
            responseHost().startClock(decision, limit,
                                      iconGetInfo(decision, sel::kDecisionShowTimeRemaining));
        }
        if (repeatOf(decision) == DecisionRepeat::UntilClickKeypress) exArmClickRepeat(true);
    }

    void execute(IconId decision) override {
        BranchRecord& record = exEditBranch(decision);
        // Cleared first, so that each early return below leaves `carryOn` with nothing to select.
        record.maySelect = false;
        // Reading the flag also clears it: a time-out ends the loop once, and the next entry
        // starts normally.
        if (std::exchange(record.timedOut, false)) return;
        if (!iconFirstChild(decision) || hasRepeatedEnough(decision)) return;
        // The record is fetched anew, since the check above may have evaluated expressions.
        exEditBranch(decision).maySelect = true;
        // Runs before `carryOn` chooses, so the calculation can still affect a calculated path.
        exRunIconCalc(decision);
    }

    void carryOn(IconId decision) override {
        if (yieldsToInput(decision) || !exBranch(decision).maySelect) return;
        if (const IconId path = choosePath(decision)) exEnterChild(decision, path, kLearnerFlow);
    }

    void leave(IconId decision) override {
        exObjectErase(decision, ObjectNumber::Clock);
        exIconStopwatch(decision, StopwatchOp::Stop);
        exRaiseEvent(RuntimeEvent::PathTaken, decision);
        // Undoes what `enter` has armed; a jump out comes through here too.
        if (repeatOf(decision) == DecisionRepeat::UntilClickKeypress) exArmClickRepeat(false);
        exSyncPointReached(SyncMode::Completion, IconType::Decision, decision);
    }

    void childEntered(IconId decision, IconId path, FlowFlags) override {
        exCountBranch(decision, path);
        // Marked upon entry and not in `choosePath`, so a path counts as used only once it is
        // really entered.
        exRunEntry(path).available = false;
        exRaiseEvent(RuntimeEvent::PathTaken, decision);
    }

    void enteredByJump(IconId decision) override { enter(decision); }
    void leftByJump(IconId decision) override { leave(decision); }
};

}  // namespace

IconExecutor& decisionExecutor() {
    static DecisionExecutor executor;
    return executor;
}

// Restores availability only. The times selected stay, so a loop until all paths are used does not
// start over.
void exDecisionResetPaths(IconId decision) {
    for (const IconId path : iconChildren(decision)) exRunEntry(path).available = true;
}

void exDecisionTimeIsUp(IconId decision) {
    BranchRecord& record = exEditBranch(decision);
    // Both must be set before the jump, which leads back through `enter` and `execute`. `timedOut`
    // is used up there, while `timeExpired` lasts until the decision is next entered afresh.
    record.timeExpired = record.timedOut = true;
    exJumpTo(decision, FlowFlag::Erase);
}

}  // namespace loom
