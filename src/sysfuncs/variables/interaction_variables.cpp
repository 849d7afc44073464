// Interactions, their responses, and what the learner has entered.

#include "core/search/wildcard.h"
#include "core/search/words.h"
#include "core/text/strings.h"
#include "engine/controls/clocks.h"
#include "engine/controls/runtime_buttons.h"
#include "engine/kernel/branch_records.h"
#include "engine/kernel/run_table.h"
#include "engine/responses/response_areas.h"
#include "engine/variables/icon_values.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_walk.h"
#include "sysfuncs/general/number_scanner.h"
#include "sysfuncs/variables/variable_values.h"

namespace loom {
namespace {

/// In the order of the numbers that scripts use.
constexpr std::array kBranchPaths = {ResponseBranching::Continue, ResponseBranching::ExitInteraction,
                                     ResponseBranching::TryAgain, ResponseBranching::Return};

std::string entryOf(IconId interaction) { return exEntryTextGet(interaction).value_or(""); }

// Returns a getter that keeps its own copy of n, so one function serves the first, second and
// third number of the entry. An interaction without an entry answers with an empty Value, and the
// scanner isn't run.
SysVarGetter numberInEntry(int n) {
    return [n](IconId interaction) {
        const std::optional<std::string> entry = exEntryTextGet(interaction);
        return entry ? sfNumbersInString(n, *entry) : Value();
    };
}

bool isCorrect(IconId response) { return iconGetInfo(response, sel::kJudgeStatus) == JudgeStatus::Correct; }
bool isWrong(IconId response) { return iconGetInfo(response, sel::kJudgeStatus) == JudgeStatus::Wrong; }
// Looks at how often the response was selected in this run, not at the `completed` flag that
// MatchedEver reads, so the two must not be taken for each other.
bool wasMatched(IconId response) { return exRunEntry(response).timesSelected != 0; }

// Goes through the interaction's direct children. The test is a plain function pointer, so a
// lambda passed here can't capture anything; it has to decide from the response alone.
int countResponses(IconId interaction, bool (*counts)(IconId response)) {
    return int(std::ranges::count_if(iconChildren(interaction).toVector(), counts));
}

// When several responses are judged correct, the first in child order wins. An interaction with
// none gives an empty id, which correctAnswer tests before it asks for a title.
IconId firstCorrect(IconId interaction) {
    for (const IconId response : iconChildren(interaction)) {
        if (isCorrect(response)) return response;
    }
    return {};
}

// A title may hold alternatives with bars between them, and only the part before the bar is the
// answer: "cat|dog" gives "cat". Without a correct response the answer is empty text.
std::string correctAnswer(IconId interaction) {
    const std::string title = firstCorrect(interaction) ? titleGet(firstCorrect(interaction)) : "";
    return title.substr(0, matchFindUnescaped(title, '|'));
}

void bindEntryVariables() {
    sysvarBind(SysVar::EntryText, entryOf,
               [](IconId icon, const Value& text) { exEntryTextSet(icon, text.text()); });
    sysvarBind(SysVar::NumEntry, numberInEntry(1));
    sysvarBind(SysVar::NumEntry2, numberInEntry(2));
    sysvarBind(SysVar::NumEntry3, numberInEntry(3));
    sysvarBind(SysVar::NumCount, [](IconId icon) { return sfWordCount(entryOf(icon)); });
    sysvarBind(SysVar::WordCount, [](IconId icon) { return int(matchCountWords(entryOf(icon))); });
    sysvarBind(SysVar::CharCount, [](IconId icon) { return int(strCharCount(entryOf(icon))); });
    // Any integer other than 0 turns it on. The assignment goes through exEditBranch, while
    // reading needs only exBranch.
    sysvarBind(
        SysVar::ForceCaps, [](IconId icon) { return exBranch(icon).forceCaps; },
        [](IconId icon, const Value& on) { exEditBranch(icon).forceCaps = on.integer() != 0; });
}

void bindJudgingVariables() {
    sysvarBind(SysVar::Tries, exIconCounter);
    sysvarBind(SysVar::ResponseStatus, [](IconId icon) { return raw(exBranch(icon).judged); });
    sysvarBind(SysVar::Correct, correctAnswer);
    sysvarBind(SysVar::CorrectChoice, [](IconId icon) { return iconPosition(firstCorrect(icon)); });
    sysvarBind(SysVar::ChoiceCount, [](IconId icon) { return iconChildCount(icon); });
    sysvarBind(SysVar::ChoicesMatched, [](IconId icon) { return countResponses(icon, wasMatched); });
    sysvarBind(SysVar::CorrectChoicesMatched, [](IconId icon) {
        return countResponses(icon, [](IconId r) { return isCorrect(r) && wasMatched(r); });
    });
    // Tests for Wrong and not for "not correct": a response judged neither way is left out of both
    // this count and the one for correct choices, so the two need not add up to ChoicesMatched.
    sysvarBind(SysVar::WrongChoicesMatched, [](IconId icon) {
        return countResponses(icon, [](IconId r) { return isWrong(r) && wasMatched(r); });
    });
    // Counts the correct responses that are still unmatched and is true when there are none. With
    // three correct and two of them matched the count is 1, so it is false. An interaction that
    // has no correct response is true from the start.
    sysvarBind(SysVar::AllCorrectMatched, [](IconId icon) {
        return countResponses(icon, [](IconId r) { return isCorrect(r) && !wasMatched(r); }) == 0;
    });
    sysvarBind(SysVar::ObjectMatchedID, [](IconId icon) { return Value(exBranch(icon).objectMatched); });
    sysvarBind(SysVar::ObjectMatched, [](IconId icon) { return titleGet(exBranch(icon).objectMatched); });
    sysvarBind(SysVar::TimeInInteraction, [](IconId icon) { return secondsOf(exIconElapsed(icon)); });
    sysvarBind(SysVar::TimeRemaining, [](IconId icon) { return secondsOf(exTimeRemaining(icon)); });
    sysvarBind(SysVar::ResponseTime, [](IconId icon) { return secondsOf(exBranch(icon).responseTime); });
}

// The icon that these getters receive is the response itself, not its interaction; PreviousMatch
// therefore has to go up to the parent to find the last response.
void bindResponseVariables() {
    sysvarBind(SysVar::ChoiceNumber, iconPosition);
    sysvarBind(SysVar::MatchedIconTitle, titleGet);
    // Scripts see the distance from DecisionPath, so the kind whose raw value is one higher reads
    // as 1. The order of AttachKind is thus part of what scripts rely on.
    sysvarBind(SysVar::ResponseType,
               [](IconId icon) { return raw(iconAttachKind(icon)) - raw(AttachKind::DecisionPath); });
    sysvarBind(SysVar::TimesMatched, [](IconId icon) { return exRunEntry(icon).timesSelected; });
    sysvarBind(SysVar::MatchedEver, [](IconId icon) { return exRunEntry(icon).completed; });
    sysvarBind(SysVar::PreviousMatch, [](IconId icon) { return exLastResponse(iconParent(icon)) == icon; });
    sysvarBind(
        SysVar::BranchPath,
        [](IconId icon) {
            // The number is the position in kBranchPaths: TryAgain reads as 2. A branching that
            // isn't in the table would read as 4, one past the last position.
            return int(std::ranges::find(kBranchPaths, runEntryOrOptions(icon).branching) -
                       kBranchPaths.begin());
        },
        [](IconId icon, const Value& path) {
            // The cast to size_t turns a negative number into a huge one, so this one test refuses
            // both ends: -1 and 4 leave the branching as it was, while 0 to 3 are stored.
            if (size_t(path.integer()) < kBranchPaths.size())
                exRunEntry(icon).branching = kBranchPaths[path.integer()];
        });
    sysvarBind(
        SysVar::Checked, [](IconId icon) { return exRunEntry(icon).checked; },
        [](IconId icon, const Value& on) {
            // The entry is changed before the button is told, because exButtonSetChecked gets only
            // the icon and not the new state.
            exRunEntry(icon).checked = on.integer() != 0;
            exButtonSetChecked(icon);
        });

    // A response without an area answers from a default Rect. The getters below capture this
    // lambda by value because they are called after this function has returned.
    const auto areaOf = [](IconId icon) { return respAreaGet(icon).value_or(Rect()); };
    sysvarBind(SysVar::ResponseLeft, [=](IconId icon) { return areaOf(icon).left; });
    sysvarBind(SysVar::ResponseTop, [=](IconId icon) { return areaOf(icon).top; });
    sysvarBind(SysVar::ResponseWidth, [=](IconId icon) { return areaOf(icon).width(); });
    sysvarBind(SysVar::ResponseHeight, [=](IconId icon) { return areaOf(icon).height(); });
}

}  // namespace

void bindInteractionVariables() {
    bindEntryVariables();
    bindJudgingVariables();
    bindResponseVariables();
}

}  // namespace loom
