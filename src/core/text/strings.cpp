/*
 * Measures, compares, searches and edits text in one-byte and double-byte code pages.
 * `strFitBytes` finds where text may be cut, and the copying, prefix and backward-step functions
 * build on it. Searches for a character or a set lead to `strStr`, which in double-byte mode tests
 * for a match only where a character starts. The four full comparisons share `compareFolded` and
 * differ in folding and collation. Trimming and line-end handling look at plain bytes instead.
 */
#include "core/text/strings.h"

#include <algorithm>

#include "core/text/byte_search.h"
#include "core/text/char_width.h"
#include "core/text/string_table.h"

namespace loom {
namespace {

constexpr int kEllipsisText = 6710;

/// The end of a text compares like the NUL that ends a stored one.
char byteAt(std::string_view text, size_t offset) { return offset < text.size() ? text[offset] : '\0'; }

char unchanged(char c) { return c; }

using Collation = int (*)(std::string_view, std::string_view);

/// Compares folded bytes; `collation`, when given, takes over at the first byte beyond ASCII.
template <char (*fold)(char)>
int compareFolded(std::string_view a, std::string_view b, Collation collation) {
    // Runs to the longer length, with NUL standing in for the shorter text: "ab" against "abc"
    // gives 0 - 'c', below 0. A text that differs only by NULs at its end compares as equal.
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const char left = fold(byteAt(a, i));
        const char right = fold(byteAt(b, i));
        if (collation && !(isAscii(left) && isAscii(right))) {
            // All bytes before `i` matched, so the tails decide. One text may have ended already;
            // `std::min` then yields an empty tail where `substr` would throw.
            return collation(a.substr(std::min(i, a.size())), b.substr(std::min(i, b.size())));
        }
        // The casts put bytes from 128 on after ASCII even where `char` is signed.
        if (left != right) return static_cast<uint8_t>(left) - static_cast<uint8_t>(right);
    }
    return 0;
}

/// Offset of the first character at which `matches` holds for the rest of the text.
template <typename Predicate>
size_t findCharacter(std::string_view text, size_t from, Predicate matches) {
    for (size_t i = from; i < text.size(); i += charSizeAt(text, i)) {
        // The predicate sees the whole rest, so it can test one character or a longer match.
        if (matches(text.substr(i))) return i;
    }
    return kNotFound;
}

}  // namespace

std::string_view strCharAt(std::string_view text, size_t offset) {
    return offset < text.size() ? text.substr(offset, charSizeAt(text, offset)) : "";
}

bool strIsSingleByte(std::string_view text, size_t offset) { return charSizeAt(text, offset) != 2; }

size_t strFitBytes(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) return text.size();
    if (!isDoubleByteMode()) return maxBytes;
    // Cutting 6 bytes of two-byte characters to 5 steps through 0, 2 and 4, and stops there
    // because 4 + 2 is over the limit.
    size_t fitted = 0;
    while (fitted + charSizeAt(text, fitted) <= maxBytes) fitted += charSizeAt(text, fitted);
    return fitted;
}

std::string strCopyN(std::string_view source, size_t size) {
    // For a size of 0, `size - 1` would wrap to the largest value and the whole source would be
    // copied.
    return size == 0 ? std::string() : std::string(source.substr(0, strFitBytes(source, size - 1)));
}

void strAppendN(std::string& text, std::string_view source, size_t size) {
    // The room passed on still includes the NUL: 5 bytes in a field of 8 leave 3, of which
    // `strCopyN` fills at most 2.
    if (text.size() < size) text += strCopyN(source, size - text.size());
}

size_t strCharCount(std::string_view text) {
    // A two-byte character adds 2 to the size but is one character, so each is taken off once.
    return text.size() - strCountByWidth(text, CharWidth::DoubleByte);
}

size_t strCharToByteOffset(std::string_view text, size_t n) {
    if (!isDoubleByteMode() || n > text.size()) return n;
    size_t offset = 0;
    // For a one-byte, a two-byte and a one-byte character, `n` = 2 adds 1 + 2 and gives offset 3.
    for (; n > 0; --n) offset += charSizeAt(text, offset);
    return offset;
}

size_t strByteToCharIndex(std::string_view text, size_t n) {
    // A character split by `n` is not counted, since `strFitBytes` drops it first.
    return n > text.size() ? n : strCharCount(text.substr(0, strFitBytes(text, n)));
}

size_t strCountByWidth(std::string_view text, CharWidth width) {
    size_t doubleByte = 0;
    if (isDoubleByteMode()) {
        for (size_t i = 0; i < text.size(); i += charSizeAt(text, i)) {
            if (!strIsSingleByte(text, i)) ++doubleByte;
        }
    }
    // Outside double-byte mode `doubleByte` stays 0 and every byte counts as single. In it, 5
    // bytes with two double-byte characters leave 5 - 4 = 1.
    return width == CharWidth::DoubleByte ? doubleByte : text.size() - 2 * doubleByte;
}

size_t strCharPrev(std::string_view text, size_t offset) {
    offset = std::min(offset, text.size());
    // The whole characters in `offset - 1` bytes end where the previous one starts: after two
    // two-byte characters, offset 4 fits 3 bytes down to 2. The walk starts at the front because a
    // byte alone does not show whether it is the second of a pair.
    return offset == 0 ? 0 : strFitBytes(text, offset - 1);
}

size_t strIdentifierLength(std::string_view text) {
    // Digits pass the test below, so a leading one has to be refused here.
    if (text.empty() || isAsciiDigit(text.front())) return 0;
    const auto end = std::ranges::find_if_not(
        text, [](char c) { return isAsciiLetter(c) || isAsciiDigit(c) || c == '_'; });
    return static_cast<size_t>(end - text.begin());
}

int strCompare(std::string_view a, std::string_view b) { return compareFolded<unchanged>(a, b, collate); }

int strCompareNoCase(std::string_view a, std::string_view b) {
    return compareFolded<asciiToUpper>(a, b, collateNoCase);
}

int strCompareBytes(std::string_view a, std::string_view b) {
    // Without a collation the byte difference decides throughout.
    return compareFolded<unchanged>(a, b, nullptr);
}

int strCompareNoCaseAscii(std::string_view a, std::string_view b) {
    return compareFolded<asciiToUpper>(a, b, nullptr);
}

int strNCompare(std::string_view a, std::string_view b, size_t n) {
    for (size_t i = 0; i < std::min(n, std::max(a.size(), b.size())); ++i) {
        // Signed bytes reverse the order beyond ASCII: 0xE9 against 'A' gives -23 - 65 = -88 here,
        // but 233 - 65 = 168 in `strCompareBytes`.
        const int difference =
            static_cast<signed char>(byteAt(a, i)) - static_cast<signed char>(byteAt(b, i));
        if (difference != 0) return difference;
    }
    return 0;
}

bool strEqualNoCase(std::string_view a, std::string_view b) {
    // The size test makes texts of different length unequal whatever the collation says.
    return a.size() == b.size() && strCompareNoCase(a, b) == 0;
}

bool strIsPrefixOf(std::string_view prefix, std::string_view text) {
    // The bytes may match while the prefix ends inside a two-byte character of the text.
    // `strFitBytes` then returns less than the prefix size, and the answer is false.
    return text.starts_with(prefix) && strFitBytes(text, prefix.size()) == prefix.size();
}

bool strIsPrefixOfNoCase(std::string_view prefix, std::string_view text) {
    // If the text is too short, or the cut would split a character, the piece is shorter than the
    // prefix and the size test fails.
    return strEqualNoCase(prefix, text.substr(0, strFitBytes(text, prefix.size())));
}

bool strCharEqual(std::string_view a, std::string_view b) {
    // Two empty texts would give equal empty characters, hence the test; an empty `b` alone
    // already compares unequal.
    return !a.empty() && strCharAt(a) == strCharAt(b);
}

bool strCharEqualEx(std::string_view a, std::string_view b) {
    // Only a pair of different widths is narrowed; two characters of the same width must match
    // exactly.
    if (a.empty() || b.empty() || strIsSingleByte(a) == strIsSingleByte(b)) {
        return strCharEqual(a, b);
    }
    return strNarrowChar(a, kWidthAll) == strNarrowChar(b, kWidthAll);
}

bool strCharInSet(std::string_view text, std::string_view set) {
    return !text.empty() && strStr(set, strCharAt(text)) != kNotFound;
}

size_t strChr(std::string_view text, char c, size_t from) {
    return strStr(text, std::string_view(&c, 1), from);
}

size_t strRChr(std::string_view text, char c) {
    size_t last = kNotFound;
    // Searches forward again and again, so second bytes are never mistaken for `c`. `at + 1`
    // starts a character because `c` is one byte long.
    for (size_t at = strChr(text, c); at != kNotFound; at = strChr(text, c, at + 1)) last = at;
    return last;
}

size_t strPBrk(std::string_view text, std::string_view set, size_t from) {
    return findCharacter(text, from, [&](std::string_view rest) { return strCharInSet(rest, set); });
}

size_t strStr(std::string_view text, std::string_view wanted, size_t from) {
    if (!isDoubleByteMode() || wanted.empty()) return findBytes(text, wanted, from);
    return findCharacter(text, from, [&](std::string_view rest) { return strIsPrefixOf(wanted, rest); });
}

std::optional<std::string_view> strTok(std::string_view& rest, std::string_view separators) {
    while (strCharInSet(rest, separators)) rest.remove_prefix(charSizeAt(rest));
    if (rest.empty()) return std::nullopt;
    // With no separator left, `strPBrk` returns `kNotFound`, and `substr` takes the whole rest.
    const std::string_view token = rest.substr(0, strPBrk(rest, separators));
    // Takes off the full width of the separator, which may be two bytes. ",,a,b" yields "a" and
    // leaves "b".
    rest.remove_prefix(token.size() + charSizeAt(rest, token.size()));
    return token;
}

std::vector<std::string_view> strSplit(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (size_t end = strChr(text, separator); end != kNotFound; end = strChr(text, separator)) {
        pieces.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    // What follows the last separator is a piece even when empty: "a|" gives "a" and "".
    pieces.push_back(text);
    return pieces;
}

std::string_view strTrim(std::string_view text) {
    constexpr std::string_view kWhiteSpace = " \t\r\n";
    // For nothing but white space the search gives npos, so `std::min` removes everything; below,
    // npos + 1 wraps to 0 and the result is empty.
    text.remove_prefix(std::min(text.find_first_not_of(kWhiteSpace), text.size()));
    return text.substr(0, text.find_last_not_of(kWhiteSpace) + 1);
}

std::string strExpandCr(std::string_view text) {
    std::string expanded;
    for (size_t i = 0; i < text.size(); ++i) {
        expanded += text[i];
        // A CR at the very end also gets its LF, because `byteAt` gives NUL there.
        if (text[i] == '\r' && byteAt(text, i + 1) != '\n') expanded += '\n';
    }
    return expanded;
}

std::string strCollapseCrLf(std::string_view text, LoneLf loneLf) {
    if (loneLf == LoneLf::ToCr) return convertLineEnds(text, LineEnd::Cr);
    std::string collapsed;
    for (size_t i = 0; i < text.size(); ++i) {
        collapsed += text[i];
        // The CR is already copied; the skip drops only its LF, so a lone LF is kept.
        if (text[i] == '\r' && byteAt(text, i + 1) == '\n') ++i;
    }
    return collapsed;
}

size_t strCountCr(std::string_view text) { return static_cast<size_t>(std::ranges::count(text, '\r')); }

std::string strReplaceChar(std::string_view text, char c, char replacement) {
    if (replacement == '\0') return std::string(text.substr(0, strChr(text, c)));
    std::string replaced(text);
    // The search runs on the unchanged `text`; one byte replaces one byte, so its offsets hold in
    // `replaced` too.
    for (size_t at = strChr(text, c); at != kNotFound; at = strChr(text, c, at + 1)) {
        replaced[at] = replacement;
    }
    return replaced;
}

std::string strRemoveChar(std::string_view text, char c) {
    std::string kept;
    for (const std::string_view piece : strSplit(text, c)) kept += piece;
    return kept;
}

std::string strEllipsize(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
    // The ellipsis is itself cut when `maxBytes` is smaller, which keeps the subtraction below
    // from wrapping. With 3 bytes of ellipsis and a limit of 10, up to 7 bytes of text remain.
    const std::string ellipsis = strLoadText(kEllipsisText).substr(0, maxBytes);
    return std::string(text.substr(0, strFitBytes(text, maxBytes - ellipsis.size()))) + ellipsis;
}

bool strReplaceRange(std::string& text, std::string_view insert, size_t first, size_t last, size_t size) {
    if (first > last || first > text.size() || last > size) return false;
    // `last` may lie beyond the text but not beyond the field, so the range is clipped; `first` at
    // the end of the text removes nothing and appends.
    const size_t removed = std::min(last + 1, text.size()) - first;
    // A result of exactly `size` bytes is refused, as it leaves no place for the NUL.
    if (text.size() - removed + insert.size() >= size) return false;
    text.replace(first, removed, insert);
    return true;
}

}  // namespace loom
