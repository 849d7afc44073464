#pragma once

// The words of an icon in a compact stored form that tells whether it may hold a word. Each word is hashed to
// one of 500,009 positions, so now and then a word is found that was never added; one that was is always
// found.

#include <set>
#include <string_view>

#include "platform/base/bytes.h"

namespace loom {

uint32_t wordSetHashOf(std::string_view word);

class WordSet {
public:
    void add(std::string_view word) { addHash(wordSetHashOf(word)); }
    void addHash(uint32_t hash);
    /// The stored form.
    Bytes finish() const;

private:
    std::set<uint32_t> positions_;
};

/// The size that the block states; 0 for an empty set.
size_t wordSetBlockSize(ByteView block);
/// Any bytes are safe to ask.
bool wordSetContainsHash(ByteView block, uint32_t hash);
inline bool wordSetContains(ByteView block, std::string_view word) {
    return wordSetContainsHash(block, wordSetHashOf(word));
}

}  // namespace loom
