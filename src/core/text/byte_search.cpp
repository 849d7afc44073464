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

/// Sixteen bytes, compared all at once where the machine can. A comparison gives 0xFF in each byte where it
/// holds and 0 elsewhere.
using Block = uint8_t __attribute__((vector_size(16)));
using Word = uint64_t;
constexpr Word kHighBits = 0x8080808080808080;

// The byte that stands first in memory is a word's lowest.
static_assert(std::endian::native == std::endian::little);

Block blockAt(std::string_view text, size_t offset) {
    Block block;
    std::memcpy(&block, text.data() + offset, sizeof block);
    return block;
}

/// A short text is looked for sixteen places at a time, by whether both its first and its last byte stand
/// there; only such places are compared in full. A search for the first byte alone would stop at every
/// common letter.
size_t findByEnds(std::string_view text, std::string_view wanted, size_t from) {
    const Block first = Block{} + uint8_t(wanted.front());
    const Block last = Block{} + uint8_t(wanted.back());
    const size_t lastOffset = wanted.size() - 1;
    size_t at = from;
    for (; at + lastOffset + sizeof(Block) <= text.size(); at += sizeof(Block)) {
        const auto ends = (blockAt(text, at) == first) & (blockAt(text, at + lastOffset) == last);
        Word halves[2];
        std::memcpy(halves, &ends, sizeof halves);
        if ((halves[0] | halves[1]) == 0) continue;
        for (size_t half = 0; half < 2; ++half) {
            for (Word places = halves[half] & kHighBits; places != 0; places &= places - 1) {
                const size_t place = at + half * sizeof(Word) + size_t(std::countr_zero(places)) / 8;
                if (text.substr(place, wanted.size()) == wanted) return place;
            }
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
