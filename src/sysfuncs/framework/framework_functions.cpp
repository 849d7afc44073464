#include "sysfuncs/framework/framework_functions.h"

#include "engine/navigation/navigation_windows.h"
#include "engine/navigation/page_history.h"
#include "engine/navigation/page_search.h"
#include "lang/functions/binding.h"
#include "storage/icons/icon_aux.h"
#include "storage/icons/icon_tree.h"

namespace loom {
namespace {

constexpr int kDefaultExcerptLength = 50;

IconId foundPage(int n) { return exFoundPageGet(n).page; }

/// Each title is followed by a CR. There are at most `count` pages.
std::string titlesOf(IconId (*pageAt)(int), int first, int last, int count) {
    std::string titles;
    for (int n = std::max(first, 1); n <= std::min(last, count); ++n) {
        if (const std::string title = navPageTitle(pageAt(n)); !title.empty()) titles += title + '\r';
    }
    return titles;
}

std::string pageHistoryTitle(int first, std::optional<int> last) {
    return titlesOf(exHistoryGet, first, last.value_or(first), kHistoryCapacity);
}

std::string pageFoundTitle(int first, std::optional<int> last) {
    return first < 1 ? "" : titlesOf(foundPage, first, last.value_or(first), exSearchMatchCount());
}

void purgePageHistory() {
    exHistoryPurge();
    exRecentPagesRefill();
}

std::string getTextContaining(int first, std::optional<int> last, std::optional<int> length) {
    return exFoundPagesText(first, last.value_or(exSearchMatchCount()),
                            std::min<int>(length.value_or(kDefaultExcerptLength), INT16_MAX));
}

int findText(std::string_view text, IconId scope, int textOrKeywords, bool matchPattern, bool inContext,
             bool pagesOnly, bool inBackground) {
    // In the order of the numbers that scripts give.
    constexpr std::array kPlaces = {NavFindIn::Words, NavFindIn::Keywords, NavFindIn::Both};
    if (scope.bits() != 0 && !iconIsMapLike(scope) && !iconHasChildLists(scope)) return 0;
    if (textOrKeywords < 0 || textOrKeywords >= std::ssize(kPlaces)) return 0;
    return navSearch({std::string(text), scope, kPlaces[textOrKeywords], matchPattern, inContext, pagesOnly,
                      inBackground});
}

std::string keywordsOf(IconId icon) {
    std::string joined;
    if (!iconIsValid(icon)) return joined;
    for (const std::string& keyword : iconGetKeywords(icon)) joined += (joined.empty() ? "" : " ") + keyword;
    return joined;
}

IconId pageContaining(IconId icon, std::optional<IconId> framework) {
    for (; icon; icon = iconParent(icon)) {
        const IconId parent = iconParent(icon);
        if (iconType(parent) == IconType::Framework && framework.value_or(parent) == parent) return icon;
    }
    return {};
}

}  // namespace

void bindFrameworkFunctions() {
    sysfnBind(SysFn::PageHistoryID, exHistoryGet);
    sysfnBind(SysFn::PageHistoryTitle, pageHistoryTitle);
    sysfnBind(SysFn::PurgePageHistory, purgePageHistory);
    sysfnBind(SysFn::PageFoundID, foundPage);
    sysfnBind(SysFn::PageFoundTitle, pageFoundTitle);
    sysfnBind(SysFn::GetTextContaining, getTextContaining);
    sysfnBind(SysFn::FindText, findText);
    sysfnBind(SysFn::Keywords, keywordsOf);
    sysfnBind(SysFn::PageContaining, pageContaining);
}

}  // namespace loom
