/*
 * Reduces words to hashed positions and packs these into a block of bits that can be asked without
 * unpacking it. `finish` works out the size of the sparse form and falls back on the dense one
 * when that is no larger. A reader gets only the dense flag and the count from the block and
 * computes the rest of the layout again with `SparseLayout`, so any change to that arithmetic
 * makes stored blocks unreadable. The hash and the number of positions are bound to stored blocks
 * in the same way.
 */
#include "core/search/word_set.h"

#include <bit>
#include <cmath>
#include <numbers>

// The stored form is a u16 size, 24 bits with the dense flag and the count of positions, a bit stream and a
// spare byte. Bits run from the top of each byte. The dense stream has a bit for every position. The sparse
// one is a Golomb code: a flag for each bucket of positions that holds any; for each position a 1 when
// another follows in its bucket, else a 0; and for each position its distance from its bucket's start.

namespace loom {
namespace {

constexpr uint32_t kPositionCount = 500'009;
// 500,009 bits fill 62,502 bytes; the stored stream is one byte longer than that.
constexpr size_t kDenseStreamBytes = 62'503;
constexpr size_t kEmptyBlockSize = 3;
constexpr size_t kSpareBytes = 1;

// Offsets in bits.
constexpr size_t kDenseFlagAt = 16;
constexpr size_t kCountAt = 17;
constexpr size_t kStreamAt = 40;
constexpr size_t kCountBits = kStreamAt - kCountAt;

constexpr uint8_t kPearsonTable[256] = {
    53,  189, 142, 47,  149, 235, 126, 245, 174, 110, 37,  201, 109, 31,  78,  135, 51,  75,  98,  1,
    186, 231, 15,  160, 251, 18,  240, 210, 91,  250, 24,  73,  45,  125, 182, 154, 83,  11,  212, 29,
    214, 95,  216, 124, 64,  139, 136, 207, 34,  108, 85,  187, 61,  242, 225, 132, 163, 23,  74,  167,
    196, 177, 157, 224, 62,  90,  176, 236, 194, 26,  156, 145, 158, 113, 147, 2,   141, 244, 159, 161,
    243, 87,  138, 81,  184, 140, 252, 228, 60,  123, 185, 56,  188, 66,  222, 129, 144, 120, 198, 25,
    217, 104, 69,  44,  200, 130, 94,  206, 170, 230, 9,   227, 239, 169, 211, 164, 168, 173, 162, 70,
    14,  105, 119, 146, 63,  46,  183, 150, 50,  97,  233, 134, 40,  54,  107, 30,  180, 59,  106, 143,
    49,  39,  67,  131, 203, 229, 191, 153, 79,  86,  8,   215, 117, 192, 41,  55,  89,  101, 10,  248,
    121, 77,  103, 5,   71,  221, 181, 165, 190, 76,  22,  4,   0,   226, 193, 88,  84,  72,  58,  223,
    17,  36,  35,  92,  213, 6,   205, 148, 199, 202, 16,  237, 82,  12,  52,  115, 171, 209, 80,  33,
    241, 238, 116, 100, 57,  68,  43,  155, 249, 65,  255, 178, 114, 38,  3,   7,   28,  19,  179, 197,
    208, 93,  253, 20,  172, 152, 111, 204, 99,  220, 32,  195, 48,  128, 218, 166, 137, 127, 96,  133,
    13,  234, 42,  175, 102, 27,  247, 21,  232, 254, 112, 151, 118, 219, 246, 122};

// The seed alters only the first byte, which is enough to send the three runs of `wordSetHashOf`
// different ways. Bytes are hashed as they stand, so a word must be asked for in the same case in
// which it was added.
uint32_t pearsonHash(std::string_view word, uint8_t seed) {
    uint8_t hash = 0;
    for (const char byte : word) {
        hash = kPearsonTable[hash] ^ uint8_t(byte + seed);
        seed = 0;
    }
    return hash;
}

/// Bits beyond the block read as 0.
uint32_t getBits(ByteView block, size_t at, size_t count = 1) {
    uint32_t value = 0;
    for (size_t bit = at; bit < at + count; ++bit) {
        value = value << 1 | (bit / 8 < block.size() && (block[bit / 8] & 0x80 >> bit % 8));
    }
    return value;
}

// Writes the lowest bit of the value last in the field, going backwards. It only sets bits and
// never clears any, so the block must start zeroed, and it must already be large enough.
void putBits(Bytes& block, size_t at, uint32_t value, size_t count = 1) {
    for (size_t bit = at + count; bit-- > at; value >>= 1) {
        if (value & 1) block[bit / 8] |= 0x80 >> bit % 8;
    }
}

/// Where everything lies in the sparse form of so many positions.
struct SparseLayout {
    // The count must not be 0, since it divides. For 1,000 positions the width is 347, a remainder
    // takes 9 bits and there are 1,441 buckets, so the stream has 1,441 + 1,000 + 9,000 = 11,441
    // bits.
    explicit SparseLayout(size_t count)
        : bucketWidth(uint32_t(std::ceil(std::numbers::ln2 * kPositionCount / count))),
          remainderBits(std::bit_width(bucketWidth - 1)),
          followFlagsAt(kStreamAt + (kPositionCount + bucketWidth - 1) / bucketWidth),
          remaindersAt(followFlagsAt + count),
          streamBits(remaindersAt + count * remainderBits - kStreamAt) {}

    // The order of these members matters: they are initialized in it, and each later one is
    // computed from earlier ones.
    uint32_t bucketWidth;
    size_t remainderBits;
    size_t followFlagsAt;
    size_t remaindersAt;
    size_t streamBits;
};

void putSparse(Bytes& block, const std::set<uint32_t>& positions, const SparseLayout& layout) {
    size_t index = 0;
    for (const uint32_t position : positions) {
        const size_t bucketFlagAt = kStreamAt + position / layout.bucketWidth;
        // The set is sorted, so positions of one bucket come in succession. If the bucket's flag
        // is already set, the position before this one shares the bucket, and it is that one's
        // follow flag that is raised. The test must therefore come before the flag is set below.
        if (getBits(block, bucketFlagAt)) putBits(block, layout.followFlagsAt + index - 1, true);
        putBits(block, bucketFlagAt, true);
        putBits(block, layout.remaindersAt + index * layout.remainderBits, position % layout.bucketWidth,
                layout.remainderBits);
        ++index;
    }
}

bool sparseContains(ByteView block, const SparseLayout& layout, uint32_t position) {
    const size_t bucket = position / layout.bucketWidth;
    if (!getBits(block, kStreamAt + bucket)) return false;

    size_t index = 0;
    // The index moves on whether or not another follows, so after a 0 it stands at the first
    // position of the next flagged bucket. Flags beyond the block read as 0, which ends the loops
    // even in a damaged block.
    const auto anotherFollows = [&] { return getBits(block, layout.followFlagsAt + index++) != 0; };
    // Counts the positions in earlier buckets. With a width of 347 and 5, 12 and 700 as the first
    // positions, 700 lies in bucket 2; bucket 0 yields the flags 1 and 0, so the index becomes 2,
    // where the remainder is 700 - 694 = 6.
    for (size_t earlier = 0; earlier < bucket; ++earlier) {
        if (!getBits(block, kStreamAt + earlier)) continue;
        while (anotherFollows()) continue;
    }
    do {
        const size_t remainderAt = layout.remaindersAt + index * layout.remainderBits;
        if (getBits(block, remainderAt, layout.remainderBits) == position % layout.bucketWidth) return true;
    } while (anotherFollows());
    return false;
}

}  // namespace

uint32_t wordSetHashOf(std::string_view word) {
    return pearsonHash(word, 0) | pearsonHash(word, 1) << 8 | pearsonHash(word, 2) << 16;
}

// Words that fall on the same position are kept once, so the stored count is one of positions, not
// of words.
void WordSet::addHash(uint32_t hash) { positions_.insert(hash % kPositionCount); }

Bytes WordSet::finish() const {
    if (positions_.empty()) return Bytes(kEmptyBlockSize);
    const SparseLayout layout(positions_.size());
    // By this rule up to 115,526 positions are stored sparsely and more than that densely. The
    // largest block, a dense one, takes 5 + 62,503 + 1 = 62,509 bytes, which still fits the u16
    // size.
    const bool dense = layout.streamBits >= kPositionCount;

    Bytes block(kStreamAt / 8 + (dense ? kDenseStreamBytes : (layout.streamBits + 7) / 8) + kSpareBytes);
    writeAt(block, 0).u16(block.size());
    putBits(block, kDenseFlagAt, dense);
    putBits(block, kCountAt, positions_.size(), kCountBits);
    if (dense) {
        for (const uint32_t position : positions_) putBits(block, kStreamAt + position, true);
    } else {
        putSparse(block, positions_, layout);
    }
    return block;
}

size_t wordSetBlockSize(ByteView block) { return ByteReader(block).u16(); }

bool wordSetContainsHash(ByteView block, uint32_t hash) {
    const uint32_t position = hash % kPositionCount;
    const size_t count = getBits(block, kCountAt, kCountBits);
    // A count of 0 has to be turned away before `SparseLayout` divides by it.
    if (wordSetBlockSize(block) == 0 || count == 0) return false;
    if (getBits(block, kDenseFlagAt)) return getBits(block, kStreamAt + position);
    return sparseContains(block, SparseLayout(count), position);
}

}  // namespace loom
