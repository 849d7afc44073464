/*
 * Cuts a one-line excerpt out of a text around a match, and later takes pieces off that excerpt.
 * Both public functions choose a range of bytes to keep and pass it to cut(), which rebases the
 * match so that it counts from the excerpt's start. All offsets are bytes, so the helpers step by
 * whole characters and then look for the edge of a word, but not past the match.
 */
#include "engine/navigation/match_excerpt.h"

#include "core/search/words.h"
#include "core/text/strings.h"

namespace loom {
namespace {

int charStartAt(std::string_view text, int offset) { return int(strFitBytes(text, offset)); }
int nextChar(std::string_view text, int offset) { return offset + int(strCharAt(text, offset).size()); }
int previousChar(std::string_view text, int offset) { return int(strCharPrev(text, offset)); }

bool endsWord(std::string_view text, int offset) { return isWordEdge(text.substr(offset)); }
bool startsWord(std::string_view text, int offset) {
    return offset == 0 || endsWord(text, previousChar(text, offset));
}

/// The first start of a word from `from` on and not behind `limit`, or else `from`.
int wordStartFrom(std::string_view text, int from, int limit) {
    for (int offset = from; offset <= limit && offset < std::ssize(text); offset = nextChar(text, offset)) {
        if (startsWord(text, offset)) return offset;
    }
    return from;
}

/// The last end of a word up to `to` and not before `limit`, or else `to`.
int wordEndUpTo(std::string_view text, int to, int limit) {
    for (int offset = to; offset >= limit && offset > 0; offset = previousChar(text, offset)) {
        if (endsWord(text, offset)) return offset;
    }
    return to;
}

Excerpt cut(std::string_view text, TextRange kept, TextRange match) {
    match = match.clampedTo(kept);
    return {std::string(text.substr(kept.start, kept.length())),
            {match.start - kept.start, match.end - kept.start}};
}

}  // namespace

Excerpt navMatchExcerpt(std::string_view text, int length, TextRange match) {
    if (length <= 1) return {};
    const int room = length - 1;
    // One blank replaces one byte, so the offsets in `match` hold for `line` too.
    const std::string line = strReplaceChar(strReplaceChar(text, '\r', ' '), '\n', ' ');
    const TextRange all{0, int(line.size())};
    if (all.end <= room) return cut(line, all, match);

    match = match.clampedTo(all);
    match.end = std::min(match.end, charStartAt(line, match.start + room));
    // With a length of 41, room is 40; a match of 10 bytes at 100 gets a context of 14, so the
    // excerpt starts at 86 or at a word start behind it, and ends at most 40 bytes further on.
    const int context = std::clamp((room - match.length()) / 2 - 1, 0, match.start);
    const int start = wordStartFrom(line, charStartAt(line, match.start - context), match.start);
    const int end = wordEndUpTo(line, charStartAt(line, std::min(start + room, all.end)), match.end);
    return cut(line, {start, end}, match);
}

bool navShortenExcerpt(Excerpt& excerpt) {
    const std::string_view text = excerpt.text;
    if (text.empty()) return false;
    const TextRange match = excerpt.match;
    TextRange kept{0, int(text.size())};
    // A tie shortens the end. With no context left, the limit is already passed, so exactly one
    // character goes, and cut() clamps the match to what remains.
    if (kept.end - match.end >= match.start) {
        kept.end = wordEndUpTo(text, previousChar(text, kept.end), match.end);
    } else {
        kept.start = wordStartFrom(text, nextChar(text, 0), match.start);
    }
    excerpt = cut(text, kept, match);
    return true;
}

}  // namespace loom
