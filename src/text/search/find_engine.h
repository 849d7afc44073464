#pragma once

// The search through many icons, for the Find dialog and for a running piece:
//
//     FindState search({.options = {...}, .icons = SearchIcons::below(topIcon(kCourseFile))});
//     while (const std::optional<FindMatch> match = search.findNext()) ...

#include <deque>

#include "text/search/boolean_search.h"
#include "text/search/icon_search.h"
#include "text/search/search_icons.h"

namespace loom {

struct FindSettings {
    FindOptions options;
    /// The top of a file and what lies inside a locked Knowledge Object never match.
    SearchIcons icons;
    /// Each step then gives up after a while, rather than watch for Ctrl+Break.
    bool timeSliced = false;

    /// The pattern is an expression of boolean_search.h, and an icon matches once, as a whole.
    bool booleanMode = false;
    /// Instead, every occurrence of each word that made the expression true is a match.
    bool recordMatches = false;
    /// An expression that makes no sense is reported with an alert.
    bool reportErrors = false;
};

enum class FindStop : uint8_t { Exhausted, SliceOver, UserBreak };

class FindState {
public:
    explicit FindState(FindSettings settings);

    /// After nothing, `stop` says why.
    std::optional<FindMatch> findNext();
    FindStop stop() const { return stop_; }

    bool foundAny() const { return foundAny_; }
    /// The expression made no sense, so nothing was searched.
    bool refused() const { return refused_; }
    int percentDone() const;

    /// The search that gave the last match, to be told when that is changed; null when there is none.
    IconSearch* current() { return searches_.empty() ? nullptr : &searches_.front(); }

private:
    void askIndexAgain();
    bool hiddenBelow(IconId parent);
    std::optional<FindMatch> enter(IconId icon);
    std::optional<FindMatch> continueInIcon();
    IconSearch searchFor(IconId icon, const SearchWord& word) const;

    FindSettings settings_;
    std::shared_ptr<IconSearchPlan> plan_;  ///< For each icon outside boolean mode.
    PlaceTexts room_;
    SearchTerm expression_;
    std::deque<IconSearch> searches_;  ///< What is left to do in the present icon.
    /// The parent last asked about in this step, and whether a locked Knowledge Object holds it.
    IconId checkedParent_;
    bool checkedParentHidden_ = false;
    uint32_t sliceStart_;
    uint32_t sliceBudget_;
    FindStop stop_ = FindStop::Exhausted;
    bool foundAny_ = false;
    bool refused_ = false;
};

}  // namespace loom
