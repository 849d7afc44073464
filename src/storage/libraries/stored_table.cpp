/*
 * Converts between a list of numbered entries and one block of equal-sized elements, whose head
 * gives the highest number and the first free one.
 */
#include "storage/libraries/stored_table.h"

#include <limits>
#include <utility>

namespace loom {
namespace {

constexpr uint16_t kHeadFlag = 0x8000;

}  // namespace

std::optional<std::vector<ByteView>> readStoredTable(ByteView table, size_t elementSize) {
    ByteReader head(table);
    const bool isHead = (head.u16() & kHeadFlag) && head.u32() == 0;
    const size_t highest = head.u32();
    // The head occupies one element itself: 40 bytes in elements of 10 allow entries 1 to 3.
    // `elementSize` must not be 0.
    if (!isHead || highest >= table.size() / elementSize || highest > std::numeric_limits<int16_t>::max()) {
        return std::nullopt;
    }
    std::vector<ByteView> entries;
    for (size_t number = 1; number <= highest; ++number) {
        const ByteView element = table.subspan(number * elementSize, elementSize);
        // The results are views into `table`, whose bytes must outlive them.
        entries.push_back(ByteReader(element).u16() & kStoredEntryInUse ? element : ByteView());
    }
    return entries;
}

Bytes writeStoredTable(const std::vector<Bytes>& entries, size_t elementSize) {
    Bytes table((entries.size() + 1) * elementSize);
    uint16_t nextFree = 0;
    // Going backwards makes the chain of free entries ascend. With 2 and 4 free, element 4 stores
    // 0, element 2 stores 4, and the head receives 2.
    for (size_t number = entries.size(); number >= 1; --number) {
        ByteWriter element = writeAt(table, number * elementSize);
        if (entries[number - 1].empty()) {
            element.u16(0).u16(std::exchange(nextFree, number));
        } else {
            element.bytes(entries[number - 1]);
        }
    }
    writeAt(table, 0).u16(kHeadFlag).u32(0).u32(entries.size()).u32(nextFree);
    return table;
}

}  // namespace loom
