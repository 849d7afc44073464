/*
 * Keeps each hole twice, by offset for merging neighbours and by length for finding the best fit.
 * Changes go through `insert` and `erase`, which keep both indexes and the byte total in step.
 */
#include "storage/container/free_space.h"

#include <algorithm>

namespace loom {

FreeSpace::FreeSpace(Extent area, std::vector<Extent> used) {
    std::erase_if(used, [](Extent extent) { return extent.empty(); });
    // An empty extent at the end of the area closes the sweep, so that the last gap is found too.
    // For an area from 100 to 200 with 110 to 130 and 120 to 150 in use, the holes are 100 to 110
    // and 150 to 200.
    used.push_back({area.end(), 0});
    std::ranges::sort(used);
    FileOffset highestEnd = area.offset;
    for (const Extent extent : used) {
        if (extent.offset > highestEnd) insert({highestEnd, extent.offset - highestEnd});
        highestEnd = std::max(highestEnd, extent.end());
    }
}

std::optional<FileOffset> FreeSpace::take(FileOffset length) {
    const auto best = byLength_.lower_bound({length, 0});
    if (best == byLength_.end()) return std::nullopt;
    const Extent hole{best->second, best->first};
    erase(hole);
    insert({hole.offset + length, hole.length - length});
    return hole.offset;
}

// The extent must not overlap a hole, or bytes would be counted twice. Between holes from 100 to
// 120 and 150 to 160, adding 120 to 150 leaves one from 100 to 160.
void FreeSpace::add(Extent extent) {
    if (extent.empty()) return;
    const FileOffset start = startOfHoleBefore(extent.offset);
    FileOffset end = extent.end();
    if (start < extent.offset) erase({start, extent.offset - start});
    if (const auto after = lengthByOffset_.find(end); after != lengthByOffset_.end()) {
        end += after->second;
        erase({after->first, after->second});
    }
    insert({start, end - start});
}

FileOffset FreeSpace::startOfHoleBefore(FileOffset end) const {
    const auto after = lengthByOffset_.lower_bound(end);
    if (after == lengthByOffset_.begin()) return end;
    const auto [offset, length] = *std::prev(after);
    return offset + length == end ? offset : end;
}

void FreeSpace::cutAt(FileOffset offset) {
    while (!lengthByOffset_.empty()) {
        const Extent last{lengthByOffset_.rbegin()->first, lengthByOffset_.rbegin()->second};
        if (last.end() <= offset) return;
        erase(last);
        // A hole wholly past `offset` gets a length of zero or less here, which `insert` drops;
        // one that lies across it keeps its front.
        insert({last.offset, offset - last.offset});
    }
}

void FreeSpace::insert(Extent hole) {
    if (hole.length <= 0 || !lengthByOffset_.emplace(hole.offset, hole.length).second) return;
    byLength_.emplace(hole.length, hole.offset);
    totalBytes_ += hole.length;
}

void FreeSpace::erase(Extent hole) {
    lengthByOffset_.erase(hole.offset);
    byLength_.erase({hole.length, hole.offset});
    totalBytes_ -= hole.length;
}

}  // namespace loom
