/*
 * Turns the Find engine into a spelling check by searching for every word and stopping at those
 * the spelling engine does not accept. `next` finds a word, opens its place and selects it there,
 * and `current_` then holds it for `change` and `close`. A match may carry punctuation around the
 * word, so its sizes before and after are kept to translate between what the search matched and
 * what is checked and replaced.
 */
#include "dialogs/spelling/spelling_search.h"

#include "core/input/input_queries.h"
#include "core/search/words.h"
#include "core/time/wait_cursor.h"
#include "dialogs/find/match_editing.h"
#include "dialogs/spelling/spelling_engine.h"
#include "platform/text/code_page.h"
#include "platform/windows/focus.h"
#include "storage/libraries/link_resolve.h"

namespace loom {
namespace {

constexpr std::string_view kEveryWord = "*";

FindSettings settingsFor(SearchIcons icons, Flags<FindPlace> places, std::optional<FindWithin> within) {
    // Read before `within` is moved into the options below.
    if (within) places = within->place;
    FindOptions options{.query = {std::string(kEveryWord), false, true}, .places = places};
    options.editedTexts = findEditedTexts;
    options.within = std::move(within);
    return {.options = std::move(options), .icons = std::move(icons)};
}

/// A linked icon's display and keywords are the library's, and are checked there.
bool isCheckedHere(const FindMatch& match) {
    return match.place == FindPlace::Title || !libLinkedIcon(match.icon);
}

bool hasLetter(std::string_view word) { return std::ranges::any_of(word, charIsAlpha); }

}  // namespace

std::optional<SpellWord> spellWordOf(std::string_view token) {
    size_t start = 0;
    while (start < token.size() && isPunctChar(token.substr(start))) ++start;
    size_t end = token.size();
    while (end > start && isPunctChar(token.substr(end - 1))) --end;
    // The checked text is cut but the length is not: of a 40-letter word the first 31 bytes are
    // checked, while a change replaces all 40. Digits alone, such as "123", have no letter and are
    // not checked.
    std::string word(token.substr(start, std::min(end - start, kSpellWordLimit)));
    if (!hasLetter(word)) return std::nullopt;
    return SpellWord{std::move(word), int(start), int(end - start)};
}

SpellingSearch::SpellingSearch(SearchIcons icons, Flags<FindPlace> places, std::optional<FindWithin> within)
    : search_(settingsFor(std::move(icons), places, std::move(within))) {}

std::optional<Misspelling> SpellingSearch::nextMisspelling() {
    const WaitCursor waiting;
    while (const std::optional<FindMatch> match = search_.findNext()) {
        if (!match->range || !isCheckedHere(*match)) continue;
        const std::string_view token =
            std::string_view(match->text).substr(match->range->start, match->range->length());
        const std::optional<SpellWord> word = spellWordOf(token);
        if (!word || spellCheckWord(word->word)) continue;
        FindMatch shown = *match;
        // For "(teh)," matched at 10 to 16, `start` is 1 and `length` 3, so the range becomes 11
        // to 14, with 1 byte before and 6 - 1 - 3 = 2 after.
        shown.range =
            TextRange{match->range->start + word->start, match->range->start + word->start + word->length};
        const int after = int(token.size()) - word->start - word->length;
        return Misspelling{std::move(shown), word->word, word->start, after};
    }
    return std::nullopt;
}

SpellStep SpellingSearch::next() {
    // The search reads what is stored, so a display that is being edited is stored first.
    if (utilEscPressed(focusWindow()) || !findLeaveDisplayEdit()) return SpellStep::Aborted;
    std::optional<Misspelling> found = nextMisspelling();
    // The search gives no match both at its end and when the author breaks it off, and only its
    // stop reason tells the two apart.
    if (!found) return search_.stop() == FindStop::UserBreak ? SpellStep::Aborted : SpellStep::Exhausted;
    const std::optional<FindMatch> shown = current_ ? std::optional(current_->match) : std::nullopt;
    if (!findOpenMatch(shown, found->match, OpenCalculation::Apply)) return SpellStep::Aborted;
    // Set only once the place has been opened. If the opening fails, `current_` still names the
    // earlier word, and `close` works on that one.
    current_ = std::move(found);
    return findSelectMatch(current_->match) ? SpellStep::Found : SpellStep::Aborted;
}

bool SpellingSearch::change(std::string_view replacement) {
    if (!current_) return false;
    switch (findShowMatchText(current_->match, replacement)) {
    case MatchChange::Replaced:
        // The search matched the word with its punctuation, so it is told the new length of the
        // whole: "(teh)," changed to "them" gives 1 + 4 + 2 = 7.
        search_.current()->replaced(current_->before + int(replacement.size()) + current_->after);
        return true;
    case MatchChange::KeywordRemoved: search_.current()->keywordRemoved(); return true;
    case MatchChange::Refused: return false;
    }
    return false;
}

void SpellingSearch::close() {
    // The words of a calculation are those highlighted in the author's own window, which stays open with
    // what was typed there and not yet stored.
    if (current_ && current_->match.place != FindPlace::Calculation)
        (void)findOpenMatch(current_->match, std::nullopt, OpenCalculation::Apply);
    // From here on `change` returns false, a second `close` does nothing, and `current()` must not
    // be called.
    current_.reset();
}

}  // namespace loom
