/*
 * Hashes text keys and places 16-bit values in a slot table by double hashing. insert and lookup
 * both walk the slots through probe, so a value is sought along the same sequence that placed it.
 * The hash, the table size and the step together decide where a stored value lies, so a change to
 * one of them makes existing stored tables unreadable by key.
 */
#include "core/containers/hash_table.h"

#include <bit>

#include "core/text/strings.h"

namespace loom {
namespace {

constexpr uint32_t kPrimeLimit = 0x20000;
constexpr uint32_t kSmallTableCount = 9;
constexpr uint32_t kSmallTableSlots = 11;
/// The probing step is taken modulo two less than the size.
constexpr size_t kMinSlots = 3;
constexpr uint16_t kEmptySlot = 0;

/// The byte is signed, so one from 0x80 on flips the high bits too.
uint32_t mix(uint32_t hash, char byte) { return std::rotr(hash, 8) ^ uint32_t(int8_t(byte)); }

// 1 would pass as a prime, but primeBelow stops at 3.
bool isOddPrime(uint32_t odd) {
    for (uint32_t divisor = 3; divisor * divisor <= odd; divisor += 2) {
        if (odd % divisor == 0) return false;
    }
    return true;
}

/// The first slot along the key's sequence at which `stops` holds; nothing after a whole round.
template <typename Predicate>
std::optional<size_t> probe(size_t slotCount, std::string_view key, Predicate stops) {
    const uint32_t hash = hashString(key);
    // The step is from 1 to slotCount - 2, never 0, so with a prime size the walk meets every slot
    // once. With 11 slots and hash 25 it starts at 3 and steps by 9 - 7 = 2: 3, 5, 7, 9, 0.
    const size_t step = slotCount - 2 - hash % (slotCount - 2);
    size_t slot = hash % slotCount;
    for (size_t tried = 0; tried < slotCount; ++tried, slot = (slot + step) % slotCount) {
        if (stops(slot)) return slot;
    }
    return std::nullopt;
}

}  // namespace

uint32_t hashString(std::string_view text) {
    uint32_t hash = 0;
    for (const char byte : text) hash = mix(hash, byte);
    return hash;
}

uint32_t hashStringNoCase(std::string_view text) {
    uint32_t hash = 0;
    for (const char byte : text) hash = mix(hash, asciiToLower(byte));
    return hash;
}

uint32_t primeBelow(uint32_t m) {
    if (m >= kPrimeLimit) return 0;
    for (uint32_t odd = m | 1; odd >= 3; odd -= 2) {
        if (isOddPrime(odd)) return odd;
    }
    return 0;
}

uint32_t hashTableSize(uint32_t expectedCount) {
    if (expectedCount <= kSmallTableCount) return kSmallTableSlots;
    // Leaves about a quarter of the slots free: 100 values give 133, and the prime below is 131.
    // The product is 64-bit so that it cannot overflow, and the cap keeps primeBelow from
    // answering 0.
    return primeBelow(std::min<uint64_t>(uint64_t(expectedCount) * 4 / 3, kPrimeLimit - 1));
}

Result<HashTable> HashTable::fromBytes(ByteView stored) {
    // probe divides by slotCount - 2, which would be zero for two slots.
    if (stored.size() % 2 != 0 || stored.size() / 2 < kMinSlots) return Error::DamagedFile;
    HashTable table;
    table.slots_.resize(stored.size() / 2);
    ByteReader in(stored);
    for (uint16_t& slot : table.slots_) slot = in.u16();
    return table;
}

Bytes HashTable::toBytes() const {
    ByteWriter out;
    for (const uint16_t slot : slots_) out.u16(slot);
    return out.take();
}

bool HashTable::insert(std::string_view key, uint16_t value) {
    const auto free = probe(slotCount(), key, [&](size_t slot) { return slots_[slot] == kEmptySlot; });
    if (free) slots_[*free] = value;
    return free.has_value();
}

uint16_t HashTable::lookup(std::string_view key, const std::function<bool(uint16_t)>& matches) const {
    // An empty slot ends the search, as insert would have filled it; its 0 then serves as the
    // answer for no match.
    const auto found = probe(
        slotCount(), key, [&](size_t slot) { return slots_[slot] == kEmptySlot || matches(slots_[slot]); });
    return found ? slots_[*found] : kEmptySlot;
}

}  // namespace loom
