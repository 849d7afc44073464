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
    : settings_(std::move(settings)), sliceStart_(tickCount()), sliceBudget_(kFirstSlice) {
    if (settings_.options.backwards) std::ranges::reverse(settings_.icons);
    if (!settings_.booleanMode) return;

    Result<SearchTerm, SearchFailedMessage> compiled = boolSearchCompile(settings_.options.query.pattern);
    if (compiled) {
        expression_ = std::move(*compiled);
        return;
    }
    if (settings_.reportErrors) alertShow(Alert::SearchFailed, compiled.error());
    settings_.icons.clear();
}

std::optional<FindMatch> FindState::findNext() {
    // Matches do not prolong a slice, or a word that is on every page would hold the piece up to the end.
    if (stop_ == FindStop::SliceOver) sliceStart_ = tickCount();
    const uint32_t budget = std::exchange(sliceBudget_, kLaterSlice);
    stop_ = FindStop::Exhausted;
    std::optional<FindMatch> match = continueInIcon();
    while (!match && iconsVisited_ < settings_.icons.size()) {
        if (settings_.timeSliced ? tickCount() - sliceStart_ > budget : utilUserBreak()) {
            stop_ = settings_.timeSliced ? FindStop::SliceOver : FindStop::UserBreak;
            break;
        }
        waitCursorTick();
        match = enter(settings_.icons[iconsVisited_++]);
    }
    foundAny_ |= match.has_value();
    return match;
}

int FindState::percentDone() const {
    return settings_.icons.empty() ? 100 : int(100 * iconsVisited_ / settings_.icons.size());
}

std::optional<FindMatch> FindState::enter(IconId icon) {
    if (!iconParent(icon) || wizHidesIcon(icon)) return std::nullopt;
    if (!settings_.booleanMode) {
        searches_.emplace_back(icon, settings_.options);
        return continueInIcon();
    }

    const WordTest occurs = [&](const SearchWord& word) {
        return searchFor(icon, word).findInIcon().has_value();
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
        if (std::optional<FindMatch> match = searches_.front().findInIcon()) return match;
    }
    return std::nullopt;
}

/// The index knows which words a display has, but not whether they stand together as a phrase.
IconSearch FindState::searchFor(IconId icon, const SearchWord& word) const {
    FindOptions options = settings_.options;
    options.query.pattern = word.pattern;
    options.locateExactly |= word.quoted;
    return {icon, std::move(options)};
}

}  // namespace loom
