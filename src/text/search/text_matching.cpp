#include "text/search/text_matching.h"

#include <array>

#include "core/search/wildcard.h"
#include "core/search/words.h"
#include "core/text/strings.h"
#include "platform/text/code_page.h"

namespace loom {
namespace {

/// Each byte's answer, worked out once, since a whole-word scan asks it of every character.
constexpr auto kByteIsWordEdge = [] {
    std::array<bool, 256> edges{};
    for (size_t byte = 0; byte < edges.size(); ++byte) edges[byte] = isSingleByteWordEdge(char(byte));
    return edges;
}();

/// Where a match cannot start, told by one byte: a pattern that begins with a plain single byte matches only
/// where that byte stands or, with case ignored, the other of its pair of capital and small letter.
class FirstByte {
public:
    explicit FirstByte(const TextQuery& query)
        : known_(!query.pattern.empty() && query.pattern.front() != '*' && query.pattern.front() != '?' &&
                 query.pattern.front() != '\\' && strIsSingleByte(query.pattern, 0)) {
        if (!known_) return;
        byte_ = query.pattern.front();
        const char capital = charToUpper(byte_);
        other_ = query.matchCase ? byte_ : capital == byte_ ? charToLower(byte_) : capital;
    }

    bool known() const { return known_; }

    /// A character of two bytes never matches a single one, so the lead byte alone can tell.
    bool mayStartAt(std::string_view text, size_t at) const {
        return !known_ || text[at] == byte_ || text[at] == other_;
    }
    /// Of a known byte, outside double-byte mode: the next place from `from` on, or the text's end.
    size_t next(std::string_view text, size_t from) const {
        while (from < text.size() && text[from] != byte_ && text[from] != other_) ++from;
        return from;
    }

private:
    bool known_;
    char byte_ = 0;
    char other_ = 0;
};

bool hasWildcard(std::string_view pattern) {
    return matchFindUnescaped(pattern, '*') != kNotFound || matchFindUnescaped(pattern, '?') != kNotFound;
}

bool mayStartWordAt(std::string_view text, size_t offset) {
    return offset == 0 || isWordEdge(text.substr(offset)) ||
           isWordEdge(text.substr(strCharPrev(text, offset)));
}

/// The first word of a match.
std::optional<TextRange> capturedWord(std::string_view text, size_t start, size_t end) {
    while (start < end && isWordBreakChar(text.substr(start))) start += strCharAt(text, start).size();
    size_t stop = start;
    while (stop < end && !isWordBreakChar(text.substr(stop))) stop += strCharAt(text, stop).size();
    return stop > start ? std::optional(TextRange{int(start), int(stop)}) : std::nullopt;
}

/// A match from `start`, where a word may start.
std::optional<TextRange> matchFrom(std::string_view text, size_t start, const TextQuery& query) {
    const size_t end =
        start +
        matchWildcard(text.substr(start), query.pattern, {.ignoreCase = !query.matchCase}).value_or(0);
    if (end == start) return std::nullopt;
    if (!query.wholeWord) return TextRange{int(start), int(end)};
    if (end < text.size() && !isWholeWordAt(text, start, end)) return std::nullopt;
    return hasWildcard(query.pattern) ? capturedWord(text, start, end) : TextRange{int(start), int(end)};
}

/// Outside double-byte mode, for a pattern whose first byte is known: a word of it can start only where that
/// byte stands, so the search goes from one such byte to the next, and tells the edges around it there.
std::optional<TextRange> findWordByFirstByte(std::string_view text, const TextQuery& query,
                                             const FirstByte& first, size_t from, bool afterEdgeAtFrom) {
    for (size_t at = first.next(text, from); at < text.size(); at = first.next(text, at + 1)) {
        const bool afterEdge = at == from ? afterEdgeAtFrom : kByteIsWordEdge[uint8_t(text[at - 1])];
        if (!afterEdge && !kByteIsWordEdge[uint8_t(text[at])]) continue;
        if (const std::optional<TextRange> match = matchFrom(text, at, query)) return match;
    }
    return std::nullopt;
}

std::optional<TextRange> matchAt(std::string_view text, size_t start, const TextQuery& query) {
    if (query.wholeWord && !mayStartWordAt(text, start)) return std::nullopt;
    return matchFrom(text, start, query);
}

}  // namespace

std::optional<TextRange> findInText(std::string_view text, const TextQuery& query, int from) {
    const FirstByte first(query);
    // Outside double-byte mode, as most texts are searched, the search goes from one place of that byte to
    // the next.
    if (!query.wholeWord && !isDoubleByteMode() && first.known()) {
        for (size_t at = first.next(text, from); at < text.size(); at = first.next(text, at + 1)) {
            if (const std::optional<TextRange> match = matchFrom(text, at, query)) return match;
        }
        return std::nullopt;
    }
    if (!query.wholeWord) {
        for (size_t at = from; at < text.size(); at += strCharAt(text, at).size()) {
            if (!first.mayStartAt(text, at)) continue;
            if (const std::optional<TextRange> match = matchFrom(text, at, query)) return match;
        }
        return std::nullopt;
    }
    // Going forward, whether the character before is a word's edge is known from the step before.
    bool afterEdge = from == 0 || isWordEdge(text.substr(strCharPrev(text, from)));
    // Outside double-byte mode, as most texts are searched, a character is a byte and is told inline.
    const bool singleByte = !isDoubleByteMode();
    if (singleByte && first.known()) return findWordByFirstByte(text, query, first, from, afterEdge);
    for (size_t at = from; at < text.size(); at += singleByte ? 1 : charSizeAt(text, at)) {
        const bool edge = singleByte ? kByteIsWordEdge[uint8_t(text[at])] : isWordEdge(text.substr(at));
        if ((afterEdge || edge) && first.mayStartAt(text, at)) {
            if (const std::optional<TextRange> match = matchFrom(text, at, query)) return match;
        }
        afterEdge = edge;
    }
    return std::nullopt;
}

std::optional<TextRange> findInTextBackwards(std::string_view text, const TextQuery& query, int before) {
    for (size_t at = std::min<size_t>(before, text.size()); at > 0;) {
        at = strCharPrev(text, at);
        const std::optional<TextRange> match = matchAt(text, at, query);
        if (match && match->start == int(at)) return match;
    }
    return std::nullopt;
}

}  // namespace loom
