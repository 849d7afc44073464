#pragma once

#include <map>
#include <optional>
#include <set>
#include <vector>

#include "storage/container/extent.h"

namespace loom {

/// The holes of a container file. Neighbouring holes are merged.
class FreeSpace {
public:
    FreeSpace() = default;

    /// All of `area` that none of `used` covers. The used extents may overlap each other.
    FreeSpace(Extent area, std::vector<Extent> used);

    /// Takes the start of the smallest hole that is long enough.
    std::optional<FileOffset> take(FileOffset length);

    void add(Extent extent);

    /// Where the hole that ends at `end` starts; `end` when there is none.
    FileOffset startOfHoleBefore(FileOffset end) const;

    /// Forgets all free space from `offset` on.
    void cutAt(FileOffset offset);

    FileOffset totalBytes() const { return totalBytes_; }

private:
    void insert(Extent hole);
    void erase(Extent hole);

    std::map<FileOffset, FileOffset> lengthByOffset_;
    std::set<std::pair<FileOffset, FileOffset>> byLength_;  // length, offset
    FileOffset totalBytes_ = 0;
};

}  // namespace loom
