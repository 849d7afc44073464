#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "platform/base/bytes.h"
#include "platform/base/error.h"

namespace loom {

// Stored tables depend on these values.

uint32_t hashString(std::string_view text);
/// With A to Z taken as a to z.
uint32_t hashStringNoCase(std::string_view text);
/// The largest odd prime up to `m`, or up to `m + 1` for an even `m`; 0 from 0x20000 on.
uint32_t primeBelow(uint32_t m);
/// The number of slots for so many values.
uint32_t hashTableSize(uint32_t expectedCount);

/// An index of non-zero 16-bit values by text keys, stored as its u16 slots. It holds no keys: the
/// caller says whether a value belongs to one. An index that is never stored is a `std::unordered_map`.
class HashTable {
public:
    explicit HashTable(uint32_t expectedCount = 0) : slots_(hashTableSize(expectedCount)) {}
    /// `Error::DamagedFile` for an odd size or too few slots.
    static Result<HashTable> fromBytes(ByteView stored);
    Bytes toBytes() const;
    size_t slotCount() const { return slots_.size(); }

    /// Does not look for duplicates. False when the table is full.
    bool insert(std::string_view key, uint16_t value);
    /// The first value under the key's hash that `matches` accepts; 0 when there is none.
    uint16_t lookup(std::string_view key, const std::function<bool(uint16_t value)>& matches) const;

private:
    std::vector<uint16_t> slots_;
};

}  // namespace loom
