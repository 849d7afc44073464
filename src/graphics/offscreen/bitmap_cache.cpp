/*
 * Holds renderings in one map, sorted by picture and then ordinal, that all the functions here
 * share. Adding or selecting an entry stamps it with the tick count, and the entry with the lowest
 * stamp is the first to go, either when the map is full or when the record manager asks for bytes
 * through the budget object. Nothing is kept until `cacheInit` has set a capacity above zero.
 */
#include "graphics/offscreen/bitmap_cache.h"

#include <algorithm>
#include <map>

#include "platform/system/clock.h"
#include "storage/records/host.h"

namespace loom {
namespace {

// Compared in member order, so a picture's entries lie side by side with ordinal 0 first;
// `cacheRemove` relies on this.
struct CacheKey {
    RecordId picture;
    int ordinal = 0;

    friend auto operator<=>(const CacheKey&, const CacheKey&) = default;
};

struct CacheEntry {
    BitmapRendering rendering;
    uint32_t lastUse = 0;
};

using CacheEntries = std::map<CacheKey, CacheEntry>;

class BitmapCacheBudget final : public BudgetedCache {
    size_t totalBytes() const override { return cacheTotalBytes(); }
    uint32_t oldestUse() const override { return cacheLeastRecentTick(); }
    size_t freeBytes(size_t wanted) override { return cacheEvictOldest(wanted); }
};

struct BitmapCache {
    size_t capacity = 0;
    CacheEntries entries;
    BitmapCacheBudget budget;
} cache;

// A linear search that gives `end()` for an empty map, so callers make sure there is an entry
// first.
CacheEntries::iterator oldestEntry() {
    return std::ranges::min_element(cache.entries, {}, [](const auto& item) { return item.second.lastUse; });
}

}  // namespace

bool cacheInit(int count) {
    cacheFlush();
    cache.capacity = std::max(count, 0);
    rmSetBitmapCache(cacheEnabled() ? &cache.budget : nullptr);
    return true;
}

void cacheTerm() { (void)cacheInit(0); }

bool cacheEnabled() { return cache.capacity > 0; }

bool cacheAdd(RecordId picture, int ordinal, BitmapRendering rendering) {
    if (!cacheEnabled() || !rendering.image) return false;
    const CacheKey key{picture, ordinal};
    // Replacing an entry needs no room, so only a new key evicts.
    if (cache.entries.size() == cache.capacity && !cache.entries.contains(key))
        cache.entries.erase(oldestEntry());
    cache.entries[key] = {std::move(rendering), tickCount()};
    return true;
}

std::optional<BitmapRendering> cacheSelect(RecordId picture, int ordinal) {
    const auto found = cache.entries.find({picture, ordinal});
    if (found == cache.entries.end()) return std::nullopt;
    found->second.lastUse = tickCount();
    return found->second.rendering;
}

void cacheRemove(RecordId picture) {
    const CacheKey whole{picture, kWholePicture};
    cache.entries.erase(whole);
    // With ordinal 0 gone, this finds the picture's lowest remaining one: of 2 and 3, entry 2
    // becomes 0 and 3 stays.
    const auto next = cache.entries.lower_bound(whole);
    if (next == cache.entries.end() || next->first.picture != picture) return;
    auto node = cache.entries.extract(next);
    node.key() = whole;
    cache.entries.insert(std::move(node));
}

void cacheRemoveKey(RecordId picture) {
    std::erase_if(cache.entries, [&](const auto& item) { return item.first.picture == picture; });
}

bool cacheFlush() { return !std::exchange(cache.entries, {}).empty(); }

size_t cacheTotalBytes() {
    size_t total = 0;
    for (const auto& [key, entry] : cache.entries) total += entry.rendering.byteCount();
    return total;
}

uint32_t cacheLeastRecentTick() { return cache.entries.empty() ? UINT32_MAX : oldestEntry()->second.lastUse; }

size_t cacheEvictOldest(size_t bytesNeeded) {
    size_t freed = 0;
    // Whole entries go, so 100 wanted bytes may free 60 + 70 = 130; an empty cache ends the loop
    // with less.
    while (freed < bytesNeeded && !cache.entries.empty()) {
        const auto oldest = oldestEntry();
        freed += oldest->second.rendering.byteCount();
        cache.entries.erase(oldest);
    }
    return freed;
}

}  // namespace loom
