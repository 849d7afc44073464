#include "core/text/byte_search.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>

namespace loom {
namespace {

/// From this length on, a search skips ahead by what it finds rather than trying every place.
constexpr size_t kSkippingSearchLength = 4;

using Word = uint64_t;
constexpr size_t kWordBytes = sizeof(Word);
constexpr Word kEachByte = 0x0101010101010101;
constexpr Word kHighBits = 0x8080808080808080;

// The byte that stands first in memory is the word's lowest.
static_assert(std::endian::native == std::endian::little);

Word wordAt(std::string_view text, size_t offset) {
    Word word;
    std::memcpy(&word, text.data() + offset, kWordBytes);
    return word;
}

/// Has the high bit of each byte that is 0 set, and perhaps of some above such a byte, but never of a byte
/// below the lowest 0.
Word zeroBytesOf(Word word) { return (word - kEachByte) & ~word & kHighBits; }

/// A short text is looked for eight places at a time, by whether both its first and its last byte stand
/// there; only such places are compared in full. A search for the first byte alone would stop at every
/// common letter.
size_t findByEnds(std::string_view text, std::string_view wanted, size_t from) {
    const Word first = kEachByte * uint8_t(wanted.front());
    const Word last = kEachByte * uint8_t(wanted.back());
    const size_t lastOffset = wanted.size() - 1;
    size_t at = from;
    for (; at + lastOffset + kWordBytes <= text.size(); at += kWordBytes) {
        const Word differs = (wordAt(text, at) ^ first) | (wordAt(text, at + lastOffset) ^ last);
        for (Word places = zeroBytesOf(differs); places != 0; places &= places - 1) {
            const size_t place = at + size_t(std::countr_zero(places)) / 8;
            if (text.substr(place, wanted.size()) == wanted) return place;
        }
    }
    return text.find(wanted, at);
}

}  // namespace

size_t findBytes(std::string_view text, std::string_view wanted, size_t from) {
    if (from >= text.size() || wanted.size() < 2) return text.find(wanted, from);
    if (wanted.size() < kSkippingSearchLength) return findByEnds(text, wanted, from);
    const std::boyer_moore_horspool_searcher skipping(wanted.begin(), wanted.end());
    const auto found = std::search(text.begin() + from, text.end(), skipping);
    return found == text.end() ? std::string_view::npos : size_t(found - text.begin());
}

}  // namespace loom
