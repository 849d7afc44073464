/*
 * Matches a response when its condition is true or becomes true. For `WhenTrue` a task evaluates
 * the condition at intervals; for `OnFalseToTrue` a live expression reports the rise, and a second
 * task then makes the match. Both tasks arrive at `respPollCondition`. The marks `held`, for a
 * pause, and `suspended`, for a call, each silence the live expression, and it listens again only
 * when both are clear.
 */
#include "engine/kernel/icon_evaluation.h"
#include "engine/kernel/kernel.h"
#include "engine/kernel/run_table.h"
#include "engine/responses/interaction.h"
#include "engine/responses/response_options.h"
#include "engine/responses/types/response_types.h"
#include "engine/run/idle_loop.h"
#include "engine/state/runtime_tasks.h"
#include "engine/tracking/live_expressions.h"
#include "lang/values/conversion.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_tree.h"

namespace loom {
namespace {

// The condition is the title's expression, which is why `expressionChanged` turns a change of the
// title's value into `conditionChanged`.
constexpr PropertyTag kCondition = PropertyTag::TitleExpression;

// The values of its runtime tasks. A rise is noticed in the middle of the kernel's work, so its match waits
// for a task as well.
constexpr int32_t kWatchTask = 0;
constexpr int32_t kRiseTask = 1;
constexpr uint32_t kAtEveryStepMs = 1;

bool conditionHolds(IconId response) { return exEvalIconBool(response, kCondition, false); }

AutoMatch autoMatchOf(IconId response) {
    // A perpetual response goes by the rise whatever its own option says, so a condition that
    // stays true does not match at every poll.
    return respIsPerpetual(response) ? AutoMatch::OnFalseToTrue : iconGetInfo(response, sel::kAutoMatch);
}

void stopTasks(IconId response) {
    exTaskRemove(RuntimeTaskKind::AutoMatch, response, kWatchTask);
    exTaskRemove(RuntimeTaskKind::AutoMatch, response, kRiseTask);
}

void mute(IconId response) {
    // The expression is silenced but not dropped, so its last value is still there for
    // `listenForRise` to compare with.
    exLiveSetFlags(response, kCondition, LiveFlag::Condition | LiveFlag::Suspended);
}

/// A rise that came while it was muted is delivered now.
void listenForRise(IconId response) {
    // The end of a call must not wake a response whose interaction is still paused, nor the other
    // way round.
    if (exRunEntry(response).held || exRunEntry(response).suspended) return;
    // Read before the expression is added again, so that it is the value from before the silence.
    const std::optional<Value> before = exLiveValueGet(response, kCondition);
    exTrackAddFromProperty(TriggerKind::Response, response, kCondition, LiveFlag::Condition);
    exLiveSetFlags(response, kCondition, LiveFlag::Condition);
    const bool holds = conditionHolds(response);
    // False before and true now is a rise, and marking the expression dirty gets it delivered.
    // With no earlier value, as on a first set-up, a true condition is only recorded: it must turn
    // false and then true again to match.
    if (holds && before && !valueIsTrue(*before)) {
        exLiveMarkDirty(response, kCondition);
    } else {
        exTrackValueSet(response, kCondition, int32_t(holds));
    }
}

class ConditionalResponse : public ResponseType {
public:
    void setUp(IconId response) override {
        // Drops the earlier value too, so a rise since the last visit does not count when the
        // interaction is entered anew.
        leave(response);
        showAgain(response);
    }

    void showAgain(IconId response) override {
        exRunEntry(response).enabled = true;
        exRunEntry(response).held = false;
        if (autoMatchOf(response) == AutoMatch::WhenTrue) {
            exTaskAdd(RuntimeTaskKind::AutoMatch, response, kWatchTask, kRestfulTaskIntervalMs);
        } else if (autoMatchOf(response) == AutoMatch::OnFalseToTrue) {
            listenForRise(response);
        }
    }

    void leave(IconId response) override {
        stopTasks(response);
        exTrackReset(response, kCondition);
        exRunEntry(response).held = exRunEntry(response).suspended = false;
    }

    void eraseOnMatch(IconId response) override { leave(response); }

    void leaveKeeping(IconId response) override {
        stopTasks(response);
        exRunEntry(response).held = true;
        mute(response);
    }

    void pauseForCall(IconId response) override {
        exRunEntry(response).suspended = true;
        mute(response);
    }

    void resumeAfterCall(IconId response) override {
        exRunEntry(response).suspended = false;
        // Only the rise needs this, because the call left the watch task of `WhenTrue` in place.
        if (autoMatchOf(response) == AutoMatch::OnFalseToTrue) listenForRise(response);
    }

    void conditionChanged(IconId response, bool holds) override {
        // A fall needs no task; the tracked value is enough to notice the next rise.
        if (!holds) return;
        exTaskAdd(RuntimeTaskKind::AutoMatch, response, kRiseTask, kAtEveryStepMs);
        exWakeNow();
    }

    // Evaluated afresh, so it does not depend on the response having a live expression.
    bool matches(IconId response, const JudgeRecord&) override { return conditionHolds(response); }
};

}  // namespace

ResponseType& respConditional() {
    static ConditionalResponse type;
    return type;
}

bool respPollCondition(IconId response, int32_t task) {
    // The icon may have been deleted or given another type since the task was added, and then the
    // task has nothing left to do.
    if (!iconIsResponse(response, AttachKind::Conditional)) return false;
    // True keeps the task for a later try. A watch task waits while its condition is false; a rise
    // task does not ask again, so a condition that went true and back to false in the meantime
    // still gets its match.
    if (!exStateAllowsEvents() || (task == kWatchTask && !conditionHolds(response))) return true;
    exMatchResponse(response, false);
    return false;
}

}  // namespace loom
