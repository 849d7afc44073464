#pragma once

#include <cstddef>
#include <cstdint>

namespace loom {

/// A cache that shares the memory budget with the records.
class BudgetedCache {
public:
    virtual ~BudgetedCache() = default;

    /// `TotalAssetMediaBytes` or `TotalBitmapCacheBytes`.
    virtual size_t totalBytes() const = 0;
    /// The tick count at which its least recently used item was last used.
    virtual uint32_t oldestUse() const = 0;
    /// Frees its least recently used items until `wanted` bytes are gone; returns how many went.
    virtual size_t freeBytes(size_t wanted) = 0;
};

/// The media of plug-in sprites and the bitmap cache. Null takes one away; `rmInit` keeps them.
void rmSetAssetMediaCache(BudgetedCache* cache);
void rmSetBitmapCache(BudgetedCache* cache);

}  // namespace loom
