/*
 * Finds the response that takes an input by asking the candidates in order until one decides. A
 * click goes first to perpetual responses outside the waiting interaction and then to that
 * interaction's own; an ended entry goes to the waiting interaction alone. An input that matches a
 * Continue response is stored under its interaction, and `exNextMatch` later resumes the search
 * behind that response. `exJudgeChoice` and `exJudgeEntry` also enter what they find through
 * `exMatchResponse`.
 */
#include "engine/responses/judging.h"

#include "engine/controls/entry_fields.h"
#include "engine/kernel/branch_records.h"
#include "engine/kernel/run_table.h"
#include "engine/responses/interaction.h"
#include "engine/responses/perpetual_responses.h"
#include "engine/responses/response_options.h"
#include "engine/responses/response_type.h"
#include "engine/tracking/live_expressions.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_walk.h"

namespace loom {
namespace {

using enum AttachKind;

/// Whether the input that is being judged counts in `Tries` while a response decides.
enum class TryCount : bool { AsItIs, WithThisOne };

bool hasHotKeys(AttachKind type) {
    return type == HotSpot || type == Keypress || type == Button || type == HotObject;
}

bool isPointedAt(AttachKind type) { return type == HotSpot || type == HotObject; }

/// The type that decides whether a response takes an input; `None` when it cannot.
AttachKind deciderOf(AttachKind type, AttachKind input) {
    // Conditional and Tries Limit are asked about inputs of other kinds too. A Button asked about
    // a Keypress is decided by the Keypress type, and a Hot Object takes a click, whose kind is
    // HotSpot, under its own type.
    if (type == Conditional) return input == TriesLimit ? None : Conditional;
    if (type == TriesLimit) return TriesLimit;
    if (input == Keypress || input == TextEntry)
        return type == TextEntry ? TextEntry : hasHotKeys(type) ? Keypress : None;
    return type == input || (type == HotObject && input == HotSpot) ? type : None;
}

bool takesInput(IconId response, const JudgeRecord& input, TryCount tries) {
    const AttachKind type = iconAttachKind(response);
    const AttachKind decider = deciderOf(type, input.kind);
    if (decider == None) return false;

    // The counter is raised only while `matches` runs, so that a limit or condition sees the try
    // being judged. With 2 tries so far it sees 3, and the counter then goes back to 2; the
    // lasting increase is made on entry or in `exJudgeEntry`.
    const int extraTry = tries == TryCount::WithThisOne && !isPointedAt(decider) && decider != Keypress;
    const IconId interaction = iconParent(response);
    exEditBranch(interaction).counter += extraTry;
    const bool matches = responseTypeFor(decider).matches(response, input);
    exEditBranch(interaction).counter -= extraTry;
    return matches && (type == Button ? exRunEntry(response).enabled : respIsActive(response));
}

/// Such a response counts only when one behind it takes the input as well.
bool isOnlyCandidate(AttachKind type, AttachKind input) {
    return type == Conditional || type == TriesLimit || (type == TextEntry && input == Keypress);
}

// Pressing on an object that a Target Area lists may begin a drag, so `judgeInOrder` stops there
// with no match. Responses in front of the Target Area have had their turn by then.
bool startsDragFor(IconId response, const JudgeRecord& input) {
    return input.kind == HotSpot && iconAttachKind(response) == TargetArea &&
           respListsObject(response, PropertyTag::TargetObjects, input.object);
}

// Take a Conditional A followed by a Hot Spot B, both matching a click. A is only a candidate
// until B takes the click; the result is then A, with B as the highlight if its option asks for
// one. If nothing behind A takes the click, nothing matches. For a text entry the first response
// that takes it wins at once.
JudgeResult judgeInOrder(const std::vector<IconId>& responses, const JudgeRecord& input, TryCount tries) {
    IconId candidate;
    for (const IconId response : responses) {
        if (startsDragFor(response, input)) break;
        if (!takesInput(response, input, tries)) continue;
        const AttachKind type = iconAttachKind(response);
        if (input.kind == TextEntry || !isOnlyCandidate(type, input.kind)) {
            const bool highlights = isPointedAt(type) && iconGetInfo(response, sel::kHighlightOnMatch);
            return {candidate ? candidate : response, highlights ? response : IconId()};
        }
        if (!candidate && !respIsPerpetual(response)) candidate = response;
    }
    return {};
}

/// Those of the waiting interaction have their turn among its other responses.
std::vector<IconId> perpetualsToAsk(IconId waiting) {
    std::vector<IconId> responses = exPerpetualResponses();
    // Hot Spots and Hot Objects are kept without regard to `enabled`, because `takesInput` asks
    // `respIsActive` about them.
    std::erase_if(responses, [waiting](IconId response) {
        return iconParent(response) == waiting ||
               !(exRunEntry(response).enabled || isPointedAt(iconAttachKind(response)));
    });
    return responses;
}

}  // namespace

JudgeResult exJudgeInteraction(IconId interaction, const JudgeRecord& input) {
    // Text Entry responses are asked about single keys as well, so the text typed so far is stored
    // before they are.
    if (input.kind == Keypress) exEntryFieldStoreText(interaction);
    const JudgeResult result =
        judgeInOrder(iconChildren(interaction).toVector(), input, TryCount::WithThisOne);
    if (result && exRunEntry(result.response).branching == ResponseBranching::Continue) {
        exStoreInput(interaction, input);
    } else {
        exForgetInput(interaction);
    }
    return result;
}

JudgeResult exJudgeClick(const JudgeRecord& input) {
    const IconId waiting = exWaitingInteraction();
    // A match outside the waiting interaction is no try of it, so the counters are left as they
    // are.
    if (const JudgeResult result = judgeInOrder(perpetualsToAsk(waiting), input, TryCount::AsItIs)) {
        exForgetInput(waiting);
        return result;
    }
    return waiting ? exJudgeInteraction(waiting, input) : JudgeResult();
}

void exJudgeChoice(IconId response) {
    // Outside the waiting interaction the chosen response is entered directly. Otherwise it is
    // judged in order, and a Conditional in front of it may be entered instead.
    if (respIsPerpetual(response) && iconParent(response) != exWaitingInteraction()) {
        exMatchResponse(response, true);
    } else if (const JudgeResult match =
                   exJudgeClick({.kind = iconAttachKind(response), .response = response})) {
        exMatchResponse(match.response, true);
    }
}

void exJudgeEntry(KeyCode actionKey) {
    const IconId interaction = exWaitingInteraction();
    if (!interaction) return;
    if (const JudgeResult match = exJudgeInteraction(interaction, {.kind = TextEntry, .key = actionKey})) {
        exMatchResponse(match.response, true);
        return;
    }
    // Judging has put the counter back, so a failed entry is counted here for good, and the field
    // is made ready for the next one.
    ++exEditBranch(interaction).counter;
    exRaiseEvent(RuntimeEvent::ResponseJudged);
    exEntryFieldActivate(interaction, false, true);
}

IconId exNextMatch(IconId response) {
    const std::optional<JudgeRecord> input = exStoredInput(iconParent(response));
    if (!input) return {};
    // What was typed before a click or a drop still counts.
    const bool byMouse = input->kind == HotSpot || input->kind == TargetArea;
    for (const IconId next : iconFollowingSiblings(response)) {
        const bool asText = byMouse && iconAttachKind(next) == TextEntry;
        // The try was counted when the first response was entered, so none is added here.
        if (takesInput(next, asText ? JudgeRecord{.kind = TextEntry} : *input, TryCount::AsItIs)) return next;
    }
    return {};
}

IconId exTriesLimitAfter(IconId response) {
    for (const IconId next : iconFollowingSiblings(response)) {
        // The counter is used as it stands. A Tries Limit in front of the response is not asked.
        if (iconAttachKind(next) == TriesLimit && responseTypeOf(next).matches(next, {.kind = TriesLimit}))
            return next;
    }
    return {};
}

}  // namespace loom
