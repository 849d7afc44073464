/*
 * Matches typed text against a pattern whose alternatives are separated by '|'. `matchTextFind`
 * parses them one by one and returns at the first that applies to this attempt and matches. Within
 * an alternative, each input word is looked up among the pattern words not yet hit, and the hits
 * are kept as numbers in an `IdSet`. A caller that passes its own set keeps these hits from call
 * to call, which incremental matching depends on.
 */
#include "core/search/text_match.h"

#include <algorithm>

#include "core/search/wildcard.h"
#include "core/search/words.h"
#include "core/text/strings.h"

namespace loom {
namespace {

constexpr size_t kMaxPatternLength = 409;
constexpr int kAlternativeShift = 10;

struct Alternative {
    int number = 0;
    std::optional<int> onlyAtAttempt;
    bool negated = false;
    std::vector<std::string_view> words;

    // The alternative's number lies above the ten bits of the word's number: word 3 of alternative
    // 2 is 2051. This lets the alternatives share one set.
    int16_t hitOf(size_t word) const { return int16_t(number << kAlternativeShift | word); }

    int hitCount(const IdSet& hits) const {
        // Read as unsigned, so that a number whose top bit is set shifts down without a sign.
        return std::ranges::count_if(hits, [&](uint16_t hit) { return hit >> kAlternativeShift == number; });
    }
};

Alternative parseAlternative(std::string_view text, int number) {
    Alternative alternative{.number = number};
    while (text.starts_with(' ')) text.remove_prefix(1);
    if (text.starts_with('#')) {
        text.remove_prefix(1);
        for (; !text.empty() && isAsciiDigit(text.front()); text.remove_prefix(1)) {
            // Just the first digit is taken and the others are skipped. A '#' without a digit sets
            // no limit, and a '~' after it does not negate.
            if (!alternative.onlyAtAttempt) alternative.onlyAtAttempt = text.front() - '0';
        }
    } else if (text.starts_with('~')) {
        text.remove_prefix(1);
        alternative.negated = true;
    }
    alternative.words = matchSplitWords(text);
    return alternative;
}

/// The number, from 1, of the first pattern word that is no hit yet and matches the whole input word; else 0.
size_t matchPhrase(std::string_view word, const Alternative& alternative, const IdSet& hits,
                   MatchOptions options) {
    const WildcardOptions wildcard = {.ignoreCase = options.has(MatchOption::IgnoreCapitalization),
                                      .ignorePunctuation = options.has(MatchOption::IgnorePunctuation),
                                      .longest = true};
    for (size_t number = 1; number <= alternative.words.size(); ++number) {
        // Passing over earlier hits lets a pattern that repeats a word, such as "very very good",
        // match both in turn.
        if (hits.contains(alternative.hitOf(number))) continue;
        const auto end = matchWildcard(word, alternative.words[number - 1], wildcard);
        if (!end) continue;
        // A match of only the beginning does not count, unless punctuation is all that is left and
        // is being ignored.
        if (*end == word.size() || (wildcard.ignorePunctuation && matchIsAllPunct(word.substr(*end))))
            return number;
    }
    return 0;
}

/// How many input words matched; nothing when one did not that had to.
std::optional<int> matchWords(std::string_view input, const Alternative& alternative, IdSet& hits,
                              MatchOptions options) {
    int count = 0;
    size_t lastMatched = 0;
    while (const auto word = matchNextWord(input)) {
        const size_t matched = matchPhrase(*word, alternative, hits, options);
        // Matches must move forward through the pattern. For "red blue", typing "blue red" hits
        // word 2 and then word 1, so "red" counts as an extra word unless the order is ignored. A
        // result of 0 never passes.
        if (matched > lastMatched || (matched > 0 && options.has(MatchOption::IgnoreWordOrder))) {
            hits.add(alternative.hitOf(matched));
            lastMatched = matched;
            ++count;
            continue;
        }
        const bool strayPunctuation = options.has(MatchOption::IgnorePunctuation) && matchIsAllPunct(*word);
        // Hits added before this point stay in the set.
        if (!strayPunctuation && !options.has(MatchOption::IgnoreExtraWords)) return std::nullopt;
    }
    return count;
}

bool matchAlternative(std::string_view input, const Alternative& alternative, IdSet& hits,
                      const TextPattern& pattern) {
    std::optional<int> count = matchWords(input, alternative, hits, pattern.options);
    // An input word that had to match and did not fails the alternative before negation is
    // considered.
    if (!count) return false;
    // Counts earlier calls too: for "red blue", typing "red" and later "blue" with the same set
    // gives 2 the second time.
    if (pattern.options.has(MatchOption::Incremental)) count = alternative.hitCount(hits);
    // A `matchAtLeast` of 0 asks for all words. An alternative without words needs none, so empty
    // input satisfies it.
    const int needed = pattern.matchAtLeast != 0 ? pattern.matchAtLeast : int(alternative.words.size());
    return (*count >= needed) != alternative.negated;
}

}  // namespace

bool matchTextFind(const TextPattern& pattern, std::string_view typed, int attempt, IdSet* hits) {
    std::string_view rest = pattern.text.substr(0, strFitBytes(pattern.text, kMaxPatternLength));
    if (rest.empty()) return false;
    // Without its spaces the input is scanned as joined text: "ice cream" becomes "icecream".
    const std::string input =
        pattern.options.has(MatchOption::IgnoreSpaces) ? strRemoveChar(typed, ' ') : std::string(typed);

    for (int number = 1;; ++number) {
        const size_t end = matchFindUnescaped(rest, '|');
        const Alternative alternative = parseAlternative(rest.substr(0, end), number);
        // Used when the caller passes no set, and new for each alternative.
        IdSet ownHits;
        const bool applies = alternative.onlyAtAttempt.value_or(attempt) == attempt;
        if (applies && matchAlternative(input, alternative, hits ? *hits : ownHits, pattern)) return true;
        // The last alternative has no '|' behind it, so the loop must end here, before `end` is
        // used as a length.
        if (end == kNotFound) return false;
        rest.remove_prefix(end + 1);
    }
}

std::string matchStripComment(std::string_view title) {
    std::string pattern;
    for (; !title.empty() && !title.starts_with("--"); title.remove_prefix(charSizeAt(title))) {
        // The backslash is dropped and the character behind it copied without the test for "--",
        // so "\--x" gives "--x" instead of ending the pattern.
        if (title.front() == '\\') title.remove_prefix(1);
        pattern += strCharAt(title);
    }
    return strCopyN(pattern, kMaxPatternLength + 1);
}

}  // namespace loom
