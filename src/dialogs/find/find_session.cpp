/*
 * Carries a search from match to match. `step` sets up the search when there is none, finds the
 * next match, closes what the previous one had opened and selects the new one; showing the next
 * match and changing all are built on it. `search_` and `shown_` together tell whether there is a
 * match to go on from, and `shownIsChanged_` keeps that match from being changed twice. When a run
 * ends, `finish` clears both, so the next step starts afresh.
 */
#include "dialogs/find/find_session.h"

#include "core/alerts/alerts.h"
#include "core/input/input_queries.h"
#include "core/time/wait_cursor.h"
#include "mapwin/map/map_windows.h"
#include "mapwin/map/selection.h"
#include "mapwin/map/title_editor.h"
#include "platform/base/scope.h"
#include "platform/windows/focus.h"
#include "storage/icons/icon_tree.h"

namespace loom {

FindSession& findSession() {
    static FindSession session;
    return session;
}

void FindSession::restart() { search_.reset(); }

void FindSession::dialogClosed() {
    if (scope == FindScope::ThisFile || scope == FindScope::ThisLibrary) return;
    // The selection goes back before the restart, because `match` gives null once the search is
    // gone.
    if (match()) selectHits();
    restart();
}

void FindSession::forgetIcons() {
    restart();
    shown_.reset();
    origin = {};
}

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
    // A match already on view is changed first, unless that has been tried; with none on view the
    // first pass only searches. Esc is looked at once per match, so whatever was changed before it
    // stays changed.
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
    // The icons of the scope are worked out here once and serve until a restart. A new scope or
    // origin therefore has no effect on a search under way.
    if (!search_) search_.emplace(FindSettings{options, findSetupScope(scope, origin, options.backwards)});

    const std::optional<FindMatch> next = search_->findNext();
    if (!next) return search_->stop() == FindStop::UserBreak ? Step::Aborted : Step::Exhausted;
    // `shown_` moves on only when the old match could be left. After a refusal it still names the
    // match whose editor is open.
    if (!findOpenMatch(shown_, next, calculation)) return Step::Aborted;
    shown_ = next;
    shownIsChanged_ = false;
    return findSelectMatch(*next) ? Step::Found : Step::Aborted;
}

void FindSession::replaceShown() {
    // Set before the outcome is known, so that a refused match also counts as dealt with and
    // `canChange` turns false.
    shownIsChanged_ = true;
    switch (findShowMatchText(*shown_, changeText)) {
    case MatchChange::Replaced: return search_->current()->replaced(int(changeText.size()));
    case MatchChange::KeywordRemoved: return search_->current()->keywordRemoved();
    case MatchChange::Refused: break;
    }
}

/// Showing the matches has taken the selection that was being searched.
void FindSession::selectHits() const {
    if (scope != FindScope::SelectedIcons || origin.editedIcon || !mapEndTitleEdits()) return;
    mapDeselectAll(mapWindowOfMap(origin.map));
    for (const IconId icon : origin.selection) {
        // Icons may have been deleted since the origin was taken.
        if (iconIsValid(icon)) mapSetSelected(icon);
    }
}

/// After a refusal the editor stays open, with its fault in view.
void FindSession::finish(FindCompleteMessage message, OpenCalculation calculation) {
    // Taken out first, so that no match is on offer while its windows close. With no next match,
    // `findOpenMatch` closes the calculation or display that was opened for the last one.
    const std::optional<FindMatch> last = std::exchange(shown_, std::nullopt);
    if (message != FindCompleteMessage::Aborted && findOpenMatch(last, std::nullopt, calculation))
        selectHits();
    restart();
    alertShow(Alert::FindComplete, message);
}

}  // namespace loom
