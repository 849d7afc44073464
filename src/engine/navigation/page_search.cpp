/*
 * Runs one search at a time and fills the list of found pages from its matches. navSearch() ends
 * the search before it, prepares the engine and runs the first slice at once; if work is left, a
 * timer task runs further slices. Each slice updates the percentage and tells the request's
 * callback. The shared state holds the search and its task separately, so a search without a task
 * is paused and can go on where it stopped.
 */
#include "engine/navigation/page_search.h"

#include <unordered_set>

#include "core/search/words.h"
#include "core/text/strings.h"
#include "core/time/timer_tasks.h"
#include "core/time/wait_cursor.h"
#include "engine/navigation/nav_record.h"
#include "engine/tracking/live_expressions.h"
#include "engine/variables/variables.h"
#include "platform/base/scope.h"
#include "storage/document/course.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_walk.h"
#include "text/search/find_engine.h"

namespace loom {
namespace {

constexpr int kAllSearched = 100;
constexpr uint16_t kSearchTaskMask = 2;

struct RunningSearch {
    PageSearch request;
    FindState engine;
    // Pages already in the list; used only when the search is not in context, where a page is
    // listed once.
    std::unordered_set<IconId> listed{};
};

struct SearchState {
    std::shared_ptr<RunningSearch> running;
    TaskId task = TaskId::None;  ///< None while it is paused.
    bool inSlice = false;
    int percent = 0;
} search;

FindSettings settingsFor(const PageSearch& request) {
    FindSettings settings{.options = {.query = {request.text}},
                          .icons = iconSubtree(request.scope ? request.scope : topIcon(kCourseFile)),
                          .timeSliced = request.inBackground,
                          .booleanMode = true,
                          .recordMatches = request.inContext,
                          .reportErrors = request.reportErrors};
    FindOptions& options = settings.options;
    options.query.wholeWord = !request.matchPattern;
    options.places = FindPlace::Display | FindPlace::Keyword;
    if (request.findIn == NavFindIn::Words) options.places = FindPlace::Display;
    if (request.findIn == NavFindIn::Keywords) options.places = FindPlace::Keyword;
    options.locateExactly = request.inContext;
    options.runtimeSearch = true;
    return settings;
}

void collect(RunningSearch& running, const FindMatch& match) {
    FoundPage entry{running.request.pagesOnly ? navFrameworkPage(match.icon) : match.icon, match.icon};
    // Passes over matches without a page. The insertion does the check for duplicates: it fails
    // for a page that is listed already, while a search in context keeps each occurrence.
    if (!entry.page || (!running.request.inContext && !running.listed.insert(entry.page).second)) return;
    if (running.request.inContext && match.place == FindPlace::Display && match.range) {
        entry.textNumber = match.index;
        entry.range = *match.range;
    }
    exFoundPageAdd(entry);
}

/// Searches until the engine's time is up, and ends the search unless there is more to do.
void searchSlice() {
    // This reference keeps the search and its engine alive if the search is ended while the slice
    // runs.
    const std::shared_ptr<RunningSearch> running = search.running;
    {
        // While this is set, navSearch() refuses to start. The block ends before the callbacks
        // below, so they may start a new search.
        const ScopedValue searching(search.inSlice, true);
        while (const std::optional<FindMatch> match = running->engine.findNext()) collect(*running, *match);
    }
    // If the search was ended meanwhile, its percentage and its end must not be applied to the
    // present state.
    if (running != search.running) return;
    exSearchPercentSet(running->engine.percentDone());
    if (running->engine.stop() != FindStop::SliceOver) {
        if (running->engine.foundAny()) exHighlightOn();
        exSearchEnd();
    } else if (running->request.progressed) {
        running->request.progressed(false);
    }
}

void goOnInBackground() {
    const auto slice = [](TimerTask&) {
        searchSlice();
        return TaskResult::Keep;
    };
    search.task = taskAdd({slice, 0, kSearchTaskMask});
}

// The stored id is already None when the task is removed.
void removeTask() { taskRemove(std::exchange(search.task, TaskId::None)); }

}  // namespace

int navSearch(PageSearch request) {
    // An expression in a text that is being searched cannot start another search.
    if (search.inSlice) return 0;
    // The earlier search ends even if the new text turns out to be empty, but its found pages and
    // LastSearchString then remain.
    exSearchEnd();
    std::string_view text = request.text;
    while (!text.empty() && isWordBreakChar(text)) text.remove_prefix(strCharAt(text).size());
    if (text.empty()) return 0;
    // Cuts the text to kMaxTitleLength bytes at most, without splitting a character.
    request.text = std::string(text.substr(0, strFitBytes(text, kMaxTitleLength)));

    exSearchPercentSet(0);
    exFoundPagesReset();
    exVarSet(SysVar::LastSearchString, request.text);
    std::optional<WaitCursor> waiting;
    if (!request.inBackground) waiting.emplace();
    search.running = std::make_shared<RunningSearch>(RunningSearch{request, FindState(settingsFor(request))});
    // A text that makes no search leaves the search at its start, not complete.
    if (search.running->engine.refused()) {
        search.running = nullptr;
        return 0;
    }
    searchSlice();
    // The first slice clears `running` when it completes the search, so a task is added only for
    // work that is left.
    if (search.running) goOnInBackground();
    return exSearchMatchCount();
}

void exSearchEnd() {
    removeTask();
    // The state is emptied before the callback is told, so the callback sees no activity and can
    // start another search without having it cleared here.
    const std::shared_ptr<RunningSearch> ended = std::exchange(search.running, nullptr);
    if (ended && ended->request.progressed) ended->request.progressed(true);
}

SearchActivity exSearchActivity() {
    if (!search.running) return SearchActivity::None;
    return search.task == TaskId::None ? SearchActivity::Paused : SearchActivity::Running;
}

// Pausing removes just the task; the engine stays in `running`, and the new task continues from
// there.
void exSearchPauseToggle() {
    if (exSearchActivity() == SearchActivity::Paused) return goOnInBackground();
    removeTask();
}

int exSearchPercent() { return search.percent; }

void exSearchPercentSet(int percent) {
    search.percent = std::min(percent, kAllSearched);
    exRaiseEvent(SysVar::SearchPercentComplete);
}

}  // namespace loom
