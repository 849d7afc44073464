/*
 * Matches text against wildcard patterns by walking both together, one character at a time and
 * never splitting a two-byte character. Up to the first star the walk in `match` is a plain
 * comparison. From there `matchStar` tries what is left of the pattern at one position after
 * another, each time through `match`, so further stars recurse. The two functions for whole
 * patterns differ in where a match may start: `matchWildcard` tries only the front of its input,
 * while `matchFindWildcard` tries each character and takes short cuts where the pattern begins
 * with an ordinary byte.
 */
#include "core/search/wildcard.h"

#include <algorithm>
#include <map>

#include "core/search/words.h"
#include "core/text/strings.h"

namespace loom {
namespace {

constexpr char kAnyRun = '*';
constexpr char kAnyCharacter = '?';
constexpr char kEscape = '\\';

/// The offset in the input at which a match ended.
using MatchEnd = std::optional<size_t>;

std::string_view withoutLeadingStars(std::string_view pattern) {
    return pattern.substr(std::min(pattern.find_first_not_of(kAnyRun), pattern.size()));
}

/// Without a wildcard or an escape, a pattern matches exactly where its characters stand.
bool isPlain(std::string_view pattern) {
    // One pass over a short pattern, where a search for each special character would take three.
    return std::ranges::none_of(pattern,
                                [](char c) { return c == kAnyRun || c == kAnyCharacter || c == kEscape; });
}

// The pattern must not be empty. A leading star is not tested for here, so callers strip it or
// rule it out first.
bool startsWithPlainByte(std::string_view pattern) {
    return pattern.front() != kAnyCharacter && pattern.front() != kEscape && strIsSingleByte(pattern);
}

class WildcardMatcher {
public:
    WildcardMatcher(std::string_view input, WildcardOptions options) : input_(input), options_(options) {}

    // Stops as soon as the pattern is used up, so the end it returns may lie before the end of the
    // input.
    MatchEnd match(size_t at, std::string_view pattern) {
        for (; at < input_.size() && !pattern.empty(); at += charSizeAt(input_, at)) {
            if (pattern.front() == kAnyRun) return matchStar(at, withoutLeadingStars(pattern));
            const std::string_view literal = pattern.substr(pattern.front() == kEscape ? 1 : 0);
            // A backslash with nothing after it makes no character literal, and such a pattern
            // fails here.
            if (literal.empty()) return std::nullopt;
            if (pattern.front() == kAnyCharacter || isSame(strCharAt(literal), strCharAt(input_, at))) {
                pattern = literal.substr(charSizeAt(literal));
            } else if (!options_.ignorePunctuation || !isPunctChar(input_.substr(at))) {
                return std::nullopt;
            }
        }
        // Stars left over when the input ends may stand for nothing, so "ab*" matches "ab".
        return withoutLeadingStars(pattern).empty() ? MatchEnd(at) : std::nullopt;
    }

private:
    bool isSame(std::string_view a, std::string_view b) const {
        const bool singleBytes = a.size() == 1 && b.size() == 1;
        return singleBytes && options_.ignoreCase ? charToUpper(a[0]) == charToUpper(b[0]) : a == b;
    }

    /// Remembers its results, or each further star would multiply the work by the length of the input.
    MatchEnd matchStar(size_t at, std::string_view rest) {
        if (rest.empty()) return input_.size();
        // `rest` is always a tail of the one pattern this matcher was given, so its length is
        // enough to identify it. A matcher used for a second pattern would find wrong results
        // here.
        const std::pair key(at, rest.size());
        if (const auto known = starResults_.find(key); known != starResults_.end()) return known->second;

        MatchEnd furthest;
        for (; at < input_.size(); at = nextCandidate(at, rest)) {
            // An empty optional compares less than any offset, so a failed try never replaces an
            // earlier success. For "a*b" on "abcb" the first success ends at 2, and with `longest`
            // the search goes on to 4.
            furthest = std::max(furthest, match(at, rest));
            if (furthest && (!options_.longest || furthest == input_.size())) break;
        }
        return starResults_[key] = furthest;
    }

    size_t nextCandidate(size_t at, std::string_view rest) const {
        at += charSizeAt(input_, at);
        // Positions between here and the next such byte cannot begin a match, except through
        // skipped punctuation, which leads to that same byte anyway.
        return startsWithPlainByte(rest) ? matchFindChar(input_, at, rest.front(), options_.ignoreCase) : at;
    }

    std::string_view input_;
    WildcardOptions options_;
    std::map<std::pair<size_t, size_t>, MatchEnd> starResults_;
};

}  // namespace

std::optional<size_t> matchWildcard(std::string_view input, std::string_view pattern,
                                    WildcardOptions options) {
    return WildcardMatcher(input, options).match(0, pattern);
}

size_t matchFindWildcard(std::string_view text, std::string_view pattern) {
    if (!pattern.empty() && isPlain(pattern)) return strStr(text, pattern);
    const bool plainStart = !pattern.empty() && pattern.front() != kAnyRun && startsWithPlainByte(pattern);
    for (size_t at = 0; at < text.size(); at += charSizeAt(text, at)) {
        if (plainStart) at = strChr(text, pattern.front(), at);
        // `kNotFound` has to be caught before `substr`, which throws for an offset beyond the
        // text.
        if (at == kNotFound || matchWildcard(text.substr(at), pattern)) return at;
    }
    return kNotFound;
}

size_t matchFindChar(std::string_view text, size_t from, char c, bool ignoreCase) {
    if (!ignoreCase) return strChr(text, c, from);
    for (size_t at = from; at < text.size(); at += charSizeAt(text, at)) {
        if (strIsSingleByte(text, at) && charToUpper(text[at]) == charToUpper(c)) return at;
    }
    return kNotFound;
}

size_t matchFindUnescaped(std::string_view text, char c) {
    for (size_t at = 0; at < text.size(); at += charSizeAt(text, at)) {
        if (text[at] == kEscape) {
            // Steps onto the escaped character, and the loop then steps over all its bytes. In
            // "a\|b|c" the search for '|' passes offset 2 and returns 4.
            ++at;
        } else if (text[at] == c && strIsSingleByte(text, at)) {
            return at;
        }
    }
    return kNotFound;
}

}  // namespace loom
