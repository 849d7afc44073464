// The search of a running piece through its texts and keywords. There is one at a time.
#pragma once

#include "engine/navigation/found_pages.h"
#include "storage/icons/icon_options.h"

namespace loom {

struct PageSearch {
    std::string text;  ///< See text/search/boolean_search.h.
    IconId scope{};    ///< The whole course when there is none.
    NavFindIn findIn = NavFindIn::Both;
    bool matchPattern = false;  ///< Parts of words count too.
    bool inContext = false;     ///< Every occurrence is an entry, and knows its place.
    bool pagesOnly = false;     ///< A match stands for its page, and one on no page is passed over.
    bool inBackground = false;  ///< What the first slice of time leaves is searched while the piece runs on.
    bool reportErrors = false;

    /// Told after each slice, and for the last time with `over`, also when the search is cut short.
    std::function<void(bool over)> progressed{};
};

/// Ends any other search, and fills the found pages anew. Answers how many there are so far.
int navSearch(PageSearch search);
/// Ends a search that goes on in the background.
void exSearchEnd();

enum class SearchActivity : uint8_t { None, Running, Paused };
SearchActivity exSearchActivity();
void exSearchPauseToggle();

/// `SearchPercentComplete`.
int exSearchPercent();
void exSearchPercentSet(int percent);

}  // namespace loom
