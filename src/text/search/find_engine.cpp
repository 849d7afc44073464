#include "text/search/find_engine.h"

#include "core/alerts/alerts.h"
#include "core/input/input_queries.h"
#include "core/time/wait_cursor.h"
#include "platform/system/clock.h"
#include "storage/icons/icon_walk.h"
#include "storage/icons/knowledge_objects.h"

namespace loom {
namespace {

// In milliseconds. Most searches end within the first slice; the later ones leave the piece responsive.
constexpr uint32_t kFirstSlice = 2000;
constexpr uint32_t kLaterSlice = 50;

}  // namespace

FindState::FindState(FindSettings settings)
    : settings_(std::move(settings)),
      plan_(std::make_shared<IconSearchPlan>(IconSearchPlan{settings_.options})),
      sliceStart_(tickCount()),
      sliceBudget_(kFirstSlice) {
    if (settings_.options.backwards) settings_.icons.reverse();
    if (!settings_.booleanMode) return;

    Result<SearchTerm, SearchFailedMessage> compiled = boolSearchCompile(settings_.options.query.pattern);
    if (compiled) {
        expression_ = std::move(*compiled);
        return;
    }
    if (settings_.reportErrors) alertShow(Alert::SearchFailed, compiled.error());
    settings_.icons = {};
    refused_ = true;
}

std::optional<FindMatch> FindState::findNext() {
    // Matches do not prolong a slice, or a word that is on every page would hold the piece up to the end.
    if (stop_ == FindStop::SliceOver) sliceStart_ = tickCount();
    const uint32_t budget = std::exchange(sliceBudget_, kLaterSlice);
    stop_ = FindStop::Exhausted;
    askIndexAgain();
    checkedParent_ = {};
    std::optional<FindMatch> match = continueInIcon();
    while (!match && !settings_.icons.empty()) {
        if (settings_.timeSliced ? tickCount() - sliceStart_ > budget : utilUserBreak()) {
            stop_ = settings_.timeSliced ? FindStop::SliceOver : FindStop::UserBreak;
            break;
        }
        waitCursorTick();
        match = enter(settings_.icons.take());
    }
    // The icons may be changed before the next step.
    settings_.icons.list();
    foundAny_ |= match.has_value();
    return match;
}

int FindState::percentDone() const {
    const size_t count = settings_.icons.count();
    return count == 0 ? 100 : int(100 * settings_.icons.taken() / count);
}

/// Between steps the ignored words, the character map or double-byte mode may have changed.
void FindState::askIndexAgain() {
    if (!settings_.booleanMode) return plan_->askIndex();
    for (IconSearch& search : searches_) search.plan().askIndex();
}

/// Nothing changes within a step, so the icons of one map ask about the map's owners once.
bool FindState::hiddenBelow(IconId parent) {
    if (parent != checkedParent_) {
        checkedParent_ = parent;
        checkedParentHidden_ = bool(wizFindOwnerIcon(parent));
    }
    return checkedParentHidden_;
}

std::optional<FindMatch> FindState::enter(IconId icon) {
    const IconId parent = iconParent(icon);
    if (!parent || hiddenBelow(parent)) return std::nullopt;
    if (!settings_.booleanMode) {
        // Most icons have no match, and their search is over before it would need a place to wait.
        IconSearch search(icon, plan_);
        std::optional<FindMatch> match = search.findInIcon(room_);
        if (match) searches_.push_back(std::move(search));
        return match;
    }

    const WordTest occurs = [&](const SearchWord& word) {
        return searchFor(icon, word).findInIcon(room_).has_value();
    };
    if (!boolSearchEvalQuick(expression_, occurs)) return std::nullopt;
    if (settings_.recordMatches) {
        for (const SearchWord& word :
             boolSearchMatch(expression_, occurs).value_or(std::vector<SearchWord>()))
            searches_.push_back(searchFor(icon, word));
    }
    return searches_.empty() ? FindMatch{icon} : continueInIcon();
}

std::optional<FindMatch> FindState::continueInIcon() {
    for (; !searches_.empty(); searches_.pop_front()) {
        if (std::optional<FindMatch> match = searches_.front().findInIcon(room_)) return match;
    }
    return std::nullopt;
}

/// The index knows which words a display has, but not whether they stand together as a phrase.
IconSearch FindState::searchFor(IconId icon, const SearchWord& word) const {
    auto plan = std::make_shared<IconSearchPlan>(IconSearchPlan{settings_.options});
    plan->options.query.pattern = word.pattern;
    plan->options.locateExactly |= word.quoted;
    plan->askIndex();
    return {icon, std::move(plan)};
}

}  // namespace loom
