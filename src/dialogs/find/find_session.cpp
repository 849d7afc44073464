#include "dialogs/find/find_session.h"

#include "core/alerts/alerts.h"
#include "core/input/input_queries.h"
#include "core/time/wait_cursor.h"
#include "platform/base/scope.h"
#include "platform/windows/focus.h"

namespace loom {

FindSession& findSession() {
    static FindSession session;
    return session;
}

void FindSession::restart() { search_.reset(); }

void FindSession::showNextMatch() {
    const ScopedValue busy(busy_, true);
    const bool hadMatch = match() && !shownIsChanged_;
    switch (step(OpenCalculation::AskAuthor)) {
    case Step::Found: break;
    case Step::Aborted: return finish(FindCompleteMessage::Aborted, OpenCalculation::AskAuthor);
    case Step::Exhausted:
        return finish(hadMatch ? FindCompleteMessage::NoMoreMatches : FindCompleteMessage::NothingFound,
                      OpenCalculation::AskAuthor);
    }
}

void FindSession::changeShownMatch() {
    const ScopedValue busy(busy_, true);
    if (canChange()) replaceShown();
}

void FindSession::changeAll() {
    const ScopedValue busy(busy_, true);
    const WaitCursor waiting;
    Step last = Step::Found;
    while (last == Step::Found) {
        if (canChange()) replaceShown();
        last = utilEscPressed(focusWindow()) ? Step::Aborted : step(OpenCalculation::Apply);
    }
    finish(last == Step::Aborted ? FindCompleteMessage::Aborted : FindCompleteMessage::Plain,
           OpenCalculation::Apply);
}

FindSession::Step FindSession::step(OpenCalculation calculation) {
    if (!findLeaveDisplayEdit()) return Step::Aborted;
    const WaitCursor waiting;
    options.editedTexts = findEditedTexts;
    if (!search_) search_.emplace(FindSettings{options, findSetupScope(scope, origin, options.backwards)});

    const std::optional<FindMatch> next = search_->findNext();
    if (!next) return search_->stop() == FindStop::UserBreak ? Step::Aborted : Step::Exhausted;
    if (!findOpenMatch(shown_, next, calculation)) return Step::Aborted;
    shown_ = next;
    shownIsChanged_ = false;
    return findSelectMatch(*next) ? Step::Found : Step::Aborted;
}

void FindSession::replaceShown() {
    shownIsChanged_ = true;
    switch (findShowMatchText(*shown_, changeText)) {
    case MatchChange::Replaced: return search_->current()->replaced(int(changeText.size()));
    case MatchChange::KeywordRemoved: return search_->current()->keywordRemoved();
    case MatchChange::Refused: break;
    }
}

/// After a refusal the editor stays open, with its fault in view.
void FindSession::finish(FindCompleteMessage message, OpenCalculation calculation) {
    const std::optional<FindMatch> last = std::exchange(shown_, std::nullopt);
    if (message != FindCompleteMessage::Aborted) findOpenMatch(last, std::nullopt, calculation);
    restart();
    alertShow(Alert::FindComplete, message);
}

}  // namespace loom
