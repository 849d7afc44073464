/*
 * Keeps one list of found pages for the running piece, and one switch that tells whether found
 * words are marked in displayed texts. Changes to the list raise events for the variable and
 * functions that depend on it. Excerpts are cut from the texts of an icon's display when they are
 * asked for. When the switch changes, the displayed texts are told to mark their hits anew, and
 * exSearchHitsOf works out from the list what to mark for an icon.
 */
#include "engine/navigation/found_pages.h"

#include "engine/navigation/nav_record.h"
#include "engine/objects/runtime_object.h"
#include "engine/objects/runtime_text.h"
#include "engine/tracking/live_expressions.h"
#include "engine/variables/variables.h"
#include "graphics/screen/presentation_screen.h"
#include "lang/values/conversion.h"
#include "storage/document/course.h"
#include "storage/icons/file_selectors.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "text/search/boolean_search.h"
#include "text/search/display_texts.h"

namespace loom {
namespace {

constexpr Color kDefaultHighlight = Color::hex(0x00FF00);

struct FoundState {
    std::vector<FoundPage> entries;
    bool highlighted = false;
} found;

void announceEntries() {
    exRaiseEvent(SysVar::MatchCount);
    exRaiseEvent(SysFn::PageFoundID);
    exRaiseEvent(SysFn::PageFoundTitle);
}

bool courseHighlights() { return iconGetInfo(topIcon(kCourseFile), sel::kHighlightFoundWords); }

void exHighlightBroadcast(bool on) {
    // Set before the texts are told, because exSearchHitsOf answers from this flag.
    found.highlighted = on;
    dispForEachOfKind<RuntimeText>(screenList(), [](RuntimeText& text) { text.markSearchHits(); });
}

void addWantedWords(const SearchTerm& term, std::vector<std::string>& words) {
    // A negated term drops its whole group: a search for one word but not for either of two others
    // gives only the first, as the others cannot be what was found.
    if (term.negated) return;
    if (term.word) words.push_back(term.word->pattern);
    for (const SearchTerm& member : term.group) addWantedWords(member, words);
}

std::vector<std::string> wordsOfLastSearch() {
    std::vector<std::string> words;
    // A search string that does not compile gives no words.
    if (const auto expression = boolSearchCompile(valueToText(exVarGet(SysVar::LastSearchString))))
        addWantedWords(*expression, words);
    return words;
}

}  // namespace

void exFoundPageAdd(const FoundPage& entry) {
    found.entries.push_back(entry);
    announceEntries();
}

const std::vector<FoundPage>& exFoundPages() { return found.entries; }

FoundPage exFoundPageGet(int n) {
    return n >= 1 && n <= exSearchMatchCount() ? found.entries[n - 1] : FoundPage();
}

void exFoundPagesReset() {
    exHighlightOff();
    found.entries.clear();
    announceEntries();
}

Excerpt exFoundPageExcerpt(const FoundPage& entry, int length) {
    if (entry.textNumber < 0) return {};
    const std::vector<ShownText> texts = displayShownTextsOf(entry.icon);
    // The display may have fewer texts than the entry's number asks for.
    if (entry.textNumber >= std::ssize(texts)) return {};
    const ShownText& shown = texts[size_t(entry.textNumber)];
    // The entry's range is converted to positions in the text as shown, from which the excerpt is
    // cut.
    return navMatchExcerpt(shown.text, length,
                           {shown.shownPosition(entry.range.start), shown.shownPosition(entry.range.end)});
}

std::string exFoundPagesText(int first, int last, int length) {
    std::string text;
    if (first < 1 || last > exSearchMatchCount()) return text;
    for (int n = first; n <= last; ++n) {
        if (n > first) text += kParagraphEnd;
        // Each entry gets an equal whole share: 100 for three entries gives 33 each. The
        // separators come on top of that. With `last` before `first` the loop does not run, so
        // there is no division by zero.
        text += exFoundPageExcerpt(exFoundPageGet(n), length / (last - first + 1)).text;
    }
    return text;
}

Color exHotTextColor() {
    return {uint32_t(
        iconPropGetLong(topIcon(kCourseFile), PropertyTag::FoundWordColor, kDefaultHighlight.value))};
}

bool exHighlightIsOn() { return found.highlighted; }

void exHighlightOn() {
    if (courseHighlights()) exHighlightBroadcast(true);
}

void exHighlightOff() {
    // Asks the switch and not the course's option, so that it still works when the option has just
    // been turned off.
    if (found.highlighted) exHighlightBroadcast(false);
}

void exHotTextReset() {
    if (!courseHighlights()) exHighlightOff();
}

SearchHits exSearchHitsOf(IconId icon) {
    if (!found.highlighted) return {};
    SearchHits hits{.colour = exHotTextColor()};
    // A page is listed only once, for the first of its icons that matched; the words may be in the others
    // too.
    const IconId page = navFrameworkPage(icon);
    for (const FoundPage& entry : found.entries) {
        // An entry with a place marks just that range, in its own icon. One for a whole icon marks
        // the words of the last search, which are looked up once and kept for later entries.
        if (entry.textNumber != FoundPage::kWholeIcon) {
            if (entry.icon == icon) hits.ranges.push_back({entry.textNumber, entry.range});
        } else if (hits.words.empty() && (entry.icon == icon || entry.page == page)) {
            hits.words = wordsOfLastSearch();
        }
    }
    return hits;
}

}  // namespace loom
