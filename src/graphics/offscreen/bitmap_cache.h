#pragma once

// Keeps the most recently used renderings of pictures' bitmaps. Its bytes count against the record
// manager's memory budget, and the record manager evicts from it.

#include <cstdint>
#include <optional>

#include "core/ids.h"
#include "graphics/offscreen/rendering.h"

namespace loom {

inline constexpr int kBitmapCacheEntries = 40;
/// A picture's bitmaps count from 1; this stands for a rendering that is all of the picture.
inline constexpr int kWholePicture = 0;

/// Starts afresh with room for `count` entries. With none, there is no cache and nothing is kept. Answers
/// true, as room for the entries is always made.
bool cacheInit(int count = kBitmapCacheEntries);
void cacheTerm();
bool cacheEnabled();

/// Replaces the entry of that picture and bitmap, or the least recently used one of a full cache. False
/// without a cache or an image.
bool cacheAdd(RecordId picture, int ordinal, BitmapRendering rendering);
/// Finds an entry and notes its use.
std::optional<BitmapRendering> cacheSelect(RecordId picture, int ordinal);

/// For a picture that turns out to be a single bitmap: drops its `kWholePicture` entry, and makes its first
/// other entry that one.
void cacheRemove(RecordId picture);
/// Drops every entry of a picture that has changed.
void cacheRemoveKey(RecordId picture);
/// Drops everything; false when there was nothing.
bool cacheFlush();

size_t cacheTotalBytes();
/// The tick count of the oldest use; the largest value when the cache is empty.
uint32_t cacheLeastRecentTick();
/// Drops the least recently used entries until that many bytes are gone, and answers how many went.
size_t cacheEvictOldest(size_t bytesNeeded);

}  // namespace loom
