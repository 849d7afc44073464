#pragma once

// The author's search. It outlives the Find dialog, so that Find Again can go on with it.

#include "dialogs/find/find_scope.h"
#include "dialogs/find/match_editing.h"
#include "text/search/find_engine.h"

namespace loom {

class FindSession {
public:
    FindOptions options;
    std::string changeText;
    FindScope scope = FindScope::ThisFile;
    FindOrigin origin;

    /// The next step begins anew, with the settings as they then are.
    void restart();
    /// Only a search of a whole file can go on once the marks and the selection are the author's again.
    void dialogClosed();
    /// When a file closes. The texts and the options stay.
    void forgetIcons();

    // These three tell the author when the search is over.
    void showNextMatch();
    void changeShownMatch();
    void changeAll();

    /// Null unless a match is shown that the search can go on from.
    const FindMatch* match() const { return search_ && shown_ ? &*shown_ : nullptr; }
    bool canChange() const { return match() && !shownIsChanged_; }
    /// During a step, in which windows open and close.
    bool isBusy() const { return busy_; }

private:
    enum class Step : uint8_t { Found, Exhausted, Aborted };

    Step step(OpenCalculation calculation);
    void replaceShown();
    void selectHits() const;
    void finish(FindCompleteMessage message, OpenCalculation calculation);

    std::optional<FindState> search_;
    std::optional<FindMatch> shown_;
    bool shownIsChanged_ = false;
    bool busy_ = false;
};

FindSession& findSession();

}  // namespace loom
