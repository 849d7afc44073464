/*
 * Runs an Interaction icon through the callbacks that the kernel makes on its executor. Entering
 * starts a visit and shows the icon, `carryOn` begins the wait, and `childEntered` does the
 * counting when a response is entered. Once the response has run, `execute` applies its branch,
 * and unless that led somewhere `carryOn` waits for another try. Judging hands its result to
 * `exMatchResponse`, which picks the way into the response. The callbacks share the interaction's
 * branch record and `heldInteraction`.
 */
#include "engine/responses/interaction.h"

#include "components/events/plugin_events.h"
#include "engine/controls/clocks.h"
#include "engine/controls/entry_fields.h"
#include "engine/controls/match_marks.h"
#include "engine/controls/runtime_buttons.h"
#include "engine/erasing/erase_options.h"
#include "engine/executors/display_icon.h"
#include "engine/input/cursor_areas.h"
#include "engine/kernel/branch_records.h"
#include "engine/kernel/call_stack.h"
#include "engine/kernel/flow_jumps.h"
#include "engine/kernel/icon_evaluation.h"
#include "engine/kernel/kernel.h"
#include "engine/kernel/run_settings.h"
#include "engine/kernel/run_table.h"
#include "engine/objects/object_erasing.h"
#include "engine/presentation/screen_update.h"
#include "engine/responses/host.h"
#include "engine/responses/judging.h"
#include "engine/responses/response_options.h"
#include "engine/responses/response_sets.h"
#include "engine/run/host.h"
#include "engine/run/idle_loop.h"
#include "engine/run/misc_state.h"
#include "engine/run/session.h"
#include "engine/state/score.h"
#include "engine/tracking/live_expressions.h"
#include "engine/transitions/transition_settings.h"
#include "engine/variables/icon_values.h"
#include "engine/variables/variables.h"
#include "lang/values/conversion.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_tree.h"

namespace loom {
namespace {

// The interaction whose children `execute` left on the screen when the cursor match was armed;
// null when nothing is owed. Whoever takes it clears it, so the erasing is done once.
IconId heldInteraction;

bool isTracked(IconId interaction) { return exIsTrackingAll() && exRunEntry(interaction).tracked; }

/// A response that held other events back lets them go, and what watches `EventsSuspended` is told.
void resumeEvents(IconId response) {
    if (zevResumeEvents(response, false)) exRaiseEvent(SysVar::EventsSuspended);
}

// The option is compared by rank: a display is due when its option stands at or before `moment` in
// `EraseWhen`. The order of the enumerators therefore matters.
bool erasesDisplayBy(IconId interaction, EraseWhen moment) {
    return iconGetInfo(interaction, sel::kInteractionEraseWhen) <= moment;
}

// Used for a normal entry and for a jump alike. What an earlier interaction still holds on the
// screen is erased first; then the counts, the timer and the typed words start afresh, so that no
// try of an earlier visit is carried over.
void beginVisit(IconId interaction) {
    exReleaseHeldInteraction();
    exScoreCountInteraction(interaction);
    exRestartBranches(interaction);
    exStartResponseTimer(interaction);
    exForgetMatchedWords(interaction);
    exStudentResponseClear(interaction);
    exRaiseEvent(RuntimeEvent::ResponseJudged);
    exRaiseEvent(RuntimeEvent::EntryText);
}

// `erase` is false when a jump leaves the interaction, and its display then stays. The held
// children are erased either way.
void endVisit(IconId interaction, bool erase) {
    exReleaseHeldInteraction();
    // A response that held other events back while it ran lets them go once the interaction is left.
    if (const IconId last = exLastResponse(interaction)) resumeEvents(last);
    exIconStopwatch(interaction, StopwatchOp::Stop);
    respLeaveAll(interaction);
    if (erase) exEraseInteractionDisplay(interaction);
    exSyncPointReached(SyncMode::Match, IconType::Interaction, interaction);
    exSyncPointReached(SyncMode::Completion, IconType::Interaction, interaction);
    if (isTracked(interaction)) engineHooks().trackInteraction(interaction);
}

/// Answers whether it led somewhere, so that the interaction must not wait.
bool exApplyBranch(IconId interaction, IconId response) {
    // A response that was called but does not branch by Return gives up its call first. Its own
    // branch is then applied below like that of any other.
    const ResponseBranching branching = exRunEntry(response).branching;
    if (branching != ResponseBranching::Return && exCalledFrom(response)) exReturnAndJump(response);

    if (branching == ResponseBranching::Continue) {
        if (const IconId next = exNextMatch(response)) {
            // An automatic entry makes `childEntered` skip the score, so a further match of the
            // same input is scored here.
            exScoreCountResponse(interaction, next);
            exEnterChild(interaction, next, FlowFlag::Automatic);
            return true;
        }
    }
    // The chain of Continue matches ends here, also when a Continue found no further match, so the
    // input kept for it is dropped. Such a Continue then goes on to look for a Tries Limit, as Try
    // Again does.
    exForgetInput(interaction);
    if (branching == ResponseBranching::Return) return exReturnFromCall(response);
    if (branching == ResponseBranching::ExitInteraction) {
        // The kernel itself pauses after any other interaction.
        if (iconGetInfo(interaction, sel::kPause) && ansAllPerpetual(interaction))
            exPauseBeforeExit(interaction);
        // True although no child is entered: `execute` then clears `maySelect`, and `carryOn` does
        // not start another wait.
        return true;
    }
    const IconId limit = exTriesLimitAfter(response);
    if (limit) exEnterChild(interaction, limit, FlowFlag::Automatic);
    return bool(limit);
}

/// Takes `JudgeString` as if the learner had typed it.
bool matchJudgeString(IconId interaction) {
    // An empty string means that nothing was preset, and the interaction waits as usual. Otherwise
    // the text goes into both the field and the stored entry before it is judged, and only against
    // this interaction's own responses.
    const std::string text = valueToText(exVarGet(SysVar::JudgeString));
    if (text.empty()) return false;
    exEntryFieldSetText(interaction, text);
    exEntryTextSet(interaction, text);
    const JudgeResult match = exJudgeInteraction(interaction, {.kind = AttachKind::TextEntry});
    return match && exMatchResponse(match.response, true);
}

void waitAgain(IconId interaction) {
    // This has to be asked before the icon is displayed again, since afterwards the object may
    // exist in either case.
    const bool wasErased = !exObjectExists(interaction);
    exDisplayIconAgain(interaction);
    exMarksShow(interaction);
    if (wasErased) exButtonsRestack(interaction);
    exEntryFieldLoadText(interaction);
    respShowAllAgain(interaction, &ResponseType::showAgain);
    exRaiseEvent(RuntimeEvent::ResponseArea);
    exEntryFieldActivate(interaction, false, true);
}

// Emptying `JudgeString` keeps `matchJudgeString` from applying the same text at the next wait.
// What the learner typed is stored before the responses leave.
void stopTakingInput(IconId interaction) {
    exStopResponseTimer(interaction);
    exVarSet(SysVar::JudgeString, "");
    exVarSet(SysVar::PresetEntry, "");
    exPresetEntryUsed(true);
    exEntryFieldStoreText(interaction);
    respLeaveAllKeeping(interaction);
}

void countMatch(IconId interaction, IconId response, bool scores) {
    exEditBranch(interaction).lastChild = response;
    IconRunEntry& entry = exRunEntry(response);
    entry.countSelection();
    entry.available = false;
    // With an exit branch the clocks stop as the response is entered, so the time that its own
    // content takes is left out. `endVisit` stops the stopwatch for the other ways out.
    if (entry.branching == ResponseBranching::ExitInteraction) {
        exClocksStop(interaction);
        exIconStopwatch(interaction, StopwatchOp::Stop);
    }
    if (isTracked(interaction)) exStudentResponseAdd(interaction, response);
    if (scores) exScoreCountResponse(interaction, response);
    JudgeStatus& judged = exEditBranch(interaction).judged;
    // The first response that has a judgement settles it for the interaction. If three responses
    // are entered in turn, the first not judged and the other two with different judgements, that
    // of the second stays.
    if (judged == JudgeStatus::NotJudged) judged = iconGetInfo(response, sel::kJudgeStatus);
    exMarkInvalidate(response);
}

// Has no fields: all that must last from one callback to the next is in the branch record, the run
// table or `heldInteraction`, so one executor serves all interactions, nested ones too.
class InteractionExecutor : public IconExecutor {
public:
    // The calculation runs before the display, so that what it assigns can already affect what is
    // shown.
    void enter(IconId interaction) override {
        beginVisit(interaction);
        exRunIconCalc(interaction);
        exDisplayIcon(interaction, DisplayOption::KeepSequence);
        exMarksShow(interaction);
        respSetUpAll(interaction);
        exRaiseEvent(RuntimeEvent::ResponseArea);
    }

    // Unlike `enter` this runs no calculation, shows nothing and sets up no responses. If the
    // interaction comes to wait later, `waitAgain` puts up the display.
    void enteredByJump(IconId interaction) override {
        beginVisit(interaction);
        exRaiseEvent(RuntimeEvent::ResponseArea);
    }

    // On a first pass there is no last response, so this only sets `maySelect`, and `carryOn` may
    // wait. After a response it either follows the branch or clears up for the next try.
    void execute(IconId interaction) override {
        exEditBranch(interaction).maySelect = true;
        const IconId response = exLastResponse(interaction);
        if (!response) return;
        resumeEvents(response);
        if (exApplyBranch(interaction, response)) {
            exEditBranch(interaction).maySelect = false;
            return;
        }
        // Must come before `heldInteraction` is set again, or the children held until now would be
        // forgotten without being erased.
        exReleaseHeldInteraction();
        if (exCursorMatchArm(response)) {
            heldInteraction = interaction;
        } else {
            exEraseChildren(interaction, EraseWhen::BeforeNextEntry);
        }
        exRunIconCalc(interaction);
    }

    // An interaction without responses, or with perpetual ones only, does not wait: the flow goes
    // on, and its perpetual responses stay in force.
    void carryOn(IconId interaction) override {
        if (!exBranch(interaction).maySelect || !iconFirstChild(interaction) || ansAllPerpetual(interaction))
            return;
        // Waiting has to begin before `JudgeString` is tried, because `exMatchResponse` enters a
        // response as a child only if its interaction is waiting. On a first visit nothing is
        // shown again, since `enter` has just done so.
        exStartWaiting();
        if (!matchJudgeString(interaction) && exLastResponse(interaction)) waitAgain(interaction);
    }

    void childEntered(IconId interaction, IconId response, FlowFlags flags) override {
        const bool automatic = flags.has(FlowFlag::Automatic);
        exReleaseHeldInteraction();
        if (flags.has(FlowFlag::CountsAsTry)) ++exEditBranch(interaction).counter;
        // Comes before the display is erased, so that the text in the entry field is stored while
        // the field is still there.
        if (!automatic) stopTakingInput(interaction);
        if (flags.has(FlowFlag::Erase) && erasesDisplayBy(interaction, EraseWhen::AfterNextEntry)) {
            exEraseInteractionDisplay(interaction);
            respSendAll(interaction, &ResponseType::eraseOnMatch);
        }
        respDispatch(response, &ResponseType::matched);
        if (zevSuspendEvents(response)) exRaiseEvent(SysVar::EventsSuspended);
        // Counted after `matched` has run, so what the response does there still sees its count
        // without this match. The interaction's `counter` has already gone up.
        countMatch(interaction, response, !automatic);
        exSyncPointReached(SyncMode::Match, IconType::Interaction, interaction);
        exRaiseEvent(RuntimeEvent::ResponseJudged);
    }

    void leave(IconId interaction) override {
        endVisit(interaction, erasesDisplayBy(interaction, EraseWhen::UponExit));
    }
    void leftByJump(IconId interaction) override { endVisit(interaction, false); }

    bool keyPressed(IconId, int32_t) override { return true; }

    // `resume` undoes this in reverse: the responses are shown before they are told to go on, and
    // the entry field is activated last. The Continue button is switched in any kernel state.
    void suspend(IconId interaction) override {
        if (exKernelState() == KernelState::Waiting) {
            respSendAll(interaction, &ResponseType::pauseForCall);
            respLeaveAllKeeping(interaction);
        }
        exButtonEnable(interaction, ObjectNumber::ContinueButton, false);
    }

    void resume(IconId interaction) override {
        if (exKernelState() == KernelState::Waiting) {
            respShowAllAgain(interaction, &ResponseType::showAfterCall);
            respSendAll(interaction, &ResponseType::resumeAfterCall);
            exEntryFieldActivate(interaction, true, true);
        }
        exButtonEnable(interaction, ObjectNumber::ContinueButton, true);
    }

    // The interaction that waits hears of the call twice; for one around it only its clocks are concerned.

    void leftForCall(IconId interaction) override {
        if (interaction != exCurrentIcon()) respSendAll(interaction, &ResponseType::pauseForCall);
    }
    void enteredForCall(IconId interaction) override {
        // The test starts at the parent of the current icon, so an interaction that is itself
        // current is passed over, while one with the current icon somewhere inside it is told.
        if (iconIsWithin(iconParent(exCurrentIcon()), interaction)) {
            respSendAll(interaction, &ResponseType::resumeAfterCall);
        }
    }
};

}  // namespace

IconExecutor& interactionExecutor() {
    static InteractionExecutor executor;
    return executor;
}

IconId exWaitingInteraction() {
    const IconId icon = exCurrentIcon();
    return exKernelState() == KernelState::Waiting && iconType(icon) == IconType::Interaction ? icon
                                                                                              : IconId();
}

bool exMatchResponse(IconId response, bool fromUser) {
    const IconId interaction = iconParent(response);
    // Without `fromUser` only `Erase` is passed, so the entry does not count as a try.
    const FlowFlags flags = fromUser ? kLearnerFlow : FlowFlag::Erase;
    if (interaction == exWaitingInteraction()) {
        exEnterChild(interaction, response, flags);
    } else if (exRunEntry(response).branching != ResponseBranching::Return) {
        exJumpTo(response, flags);
    } else if (exIsOnCallStack(response)) {
        return false;
    } else {
        exCallResponse(response, fromUser);
    }
    // Reached only when the flow has been redirected; a refused call leaves the wait as it was.
    exWakeNow();
    return true;
}

void exNoteObjectMatched(IconId response, IconId object) {
    exEditBranch(iconParent(response)).objectMatched = object;
    exRaiseEvent(SysVar::ObjectMatched);
    exRaiseEvent(SysVar::ObjectMatchedID);
}

void exEraseInteractionDisplay(IconId interaction) {
    // The transition is set before the objects are erased, so that it applies to them.
    exSetTransition(transIconTransition(interaction, TransitionSlot::InteractionErase), interaction,
                    TransitionSlot::InteractionErase);
    exObjectErase(interaction);
    exObjectErase(interaction, ObjectNumber::Drawing);
    exMarksRemove(interaction);
}

void exReleaseHeldInteraction() {
    // The id is cleared before the erasing starts, so a call made during it finds nothing left to
    // do.
    if (const IconId held = std::exchange(heldInteraction, {}))
        exEraseChildren(held, EraseWhen::BeforeNextEntry);
}

void exForgetHeldInteraction() { heldInteraction = {}; }

}  // namespace loom
