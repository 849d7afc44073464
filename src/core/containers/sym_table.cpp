#include "core/containers/sym_table.h"

#include <algorithm>

#include "core/containers/hash_table.h"

// The stored form is a header of six u32 (magic, next overflow entry, capacity, bucket count, count, value
// size) and then `capacity` entries: u16 flags, u32 successor, u32 number - 1, u32 index of the entry whose
// number - 1 is this entry's index, and the value.

namespace loom {
namespace {

constexpr uint32_t kMagic = 0x53594D31;
constexpr uint64_t kEntryHeaderSize = 14;
constexpr uint16_t kUsedFlag = 1;
constexpr uint16_t kHasSuccessorFlag = 2;
constexpr uint32_t kMinCapacity = 256;
constexpr uint32_t kMaxInitialCapacity = 0x4000;

}  // namespace

SymTable::SymTable(uint32_t valueSize, uint32_t initialCapacity) : valueSize_(valueSize) {
    uint32_t capacity = std::clamp(initialCapacity, kMinCapacity, kMaxInitialCapacity);
    bucketCount_ = primeBelow(capacity);
    nextOverflow_ = bucketCount_;
    if (capacity < bucketCount_) capacity *= 2;
    entries_.resize(capacity);
}

Result<SymTable> SymTable::fromBytes(ByteView stored) {
    ByteReader in(stored);
    SymTable table(0, 0);
    const uint32_t magic = in.u32();
    table.nextOverflow_ = in.u32();
    const uint32_t capacity = in.u32();
    table.bucketCount_ = in.u32();
    const uint32_t count = in.u32();
    table.valueSize_ = in.u32();
    const bool entriesFit = capacity <= in.remaining() / (kEntryHeaderSize + table.valueSize_);
    if (!in.ok() || magic != kMagic || !entriesFit || count > capacity) return Error::DamagedFile;

    table.entries_.assign(capacity, {});
    for (Entry& entry : table.entries_) {
        const uint16_t flags = in.u16();
        const uint32_t successor = in.u32();
        const uint32_t number = in.u32() + 1;
        const uint32_t holder = in.u32();
        const ByteView value = in.bytes(table.valueSize_);
        if (table.count() < count) table.entryOfNumber_.push_back(holder);
        if (!(flags & kUsedFlag)) continue;
        // A number that wrapped to 0 would leave a used entry that looks free.
        if (number == 0) return Error::DamagedFile;
        entry = {number, flags & kHasSuccessorFlag ? successor : 0, copyOf(value)};
    }
    if (!table.isConsistent()) return Error::DamagedFile;
    return table;
}

bool SymTable::isConsistent() const {
    if (bucketCount_ < 2 || bucketCount_ > nextOverflow_ || nextOverflow_ > entries_.size()) return false;
    uint32_t used = 0;
    for (uint32_t index = 0; index < entries_.size(); ++index) {
        const Entry& entry = entries_[index];
        if (entry.number == 0) continue;
        ++used;
        if (index >= nextOverflow_ || entry.number > count()) return false;
        if (entryOfNumber_[entry.number - 1] != index) return false;
        if (entry.successor == 0) continue;
        // Overflow entries are handed out upward, so a chain that only climbs cannot loop.
        const bool climbs = entry.successor > index && entry.successor >= bucketCount_;
        if (!climbs || entry.successor >= nextOverflow_ || entries_[entry.successor].number == 0)
            return false;
    }
    return used == count();
}

Bytes SymTable::toBytes() const {
    ByteWriter out;
    out.u32(kMagic).u32(nextOverflow_).u32(entries_.size()).u32(bucketCount_).u32(count()).u32(valueSize_);
    for (uint32_t index = 0; index < entries_.size(); ++index) {
        const Entry& entry = entries_[index];
        out.u16((entry.number ? kUsedFlag : 0) | (entry.successor ? kHasSuccessorFlag : 0));
        out.u32(entry.successor).u32(entry.number ? entry.number - 1 : 0);
        out.u32(index < count() ? entryOfNumber_[index] : 0);
        out.bytes(entry.value).zeros(valueSize_ - entry.value.size());
    }
    return out.take();
}

ByteView SymTable::value(uint32_t number) const {
    return number >= 1 && number <= count() ? entries_[entryOfNumber_[number - 1]].value : ByteView();
}

uint32_t SymTable::bucketOf(std::string_view name, NameCase nameCase) const {
    return (nameCase == NameCase::Exact ? hashString(name) : hashStringNoCase(name)) % bucketCount_;
}

uint32_t SymTable::find(std::string_view name, NameCase nameCase, const Matcher& matches) const {
    const Entry* entry = &entries_[bucketOf(name, nameCase)];
    while (entry->number != 0 && !matches(entry->value)) {
        if (entry->successor == 0) return 0;
        entry = &entries_[entry->successor];
    }
    return entry->number;
}

uint32_t SymTable::takeOverflowEntry() {
    if (nextOverflow_ >= entries_.size()) entries_.resize(entries_.size() + entries_.size() / 2);
    return nextOverflow_++;
}

uint32_t SymTable::add(std::string_view name, ByteView value, NameCase nameCase, const Matcher& matches) {
    if (const uint32_t known = find(name, nameCase, matches)) return known;

    uint32_t index = bucketOf(name, nameCase);
    while (entries_[index].successor != 0) index = entries_[index].successor;
    if (entries_[index].number != 0) {
        const uint32_t overflow = takeOverflowEntry();
        entries_[index].successor = overflow;
        index = overflow;
    }
    entryOfNumber_.push_back(index);
    entries_[index] = {.number = count(), .value = copyOf(value)};
    entries_[index].value.resize(valueSize_);
    return count();
}

}  // namespace loom
