/*
 * Builds reference lists by binary search, so a list must already be in the order of the same key.
 */
#include "storage/references/icon_reference.h"

#include <algorithm>
#include <limits>

namespace loom {
namespace {

template <class Key>
void addOrCount(const ReferenceEntry& entry, ReferenceList& list, Key key) {
    const auto place = std::ranges::lower_bound(list, key(entry), {}, key);
    if (place == list.end() || key(*place) != key(entry)) {
        list.insert(place, entry);
    } else if (place->count < std::numeric_limits<uint16_t>::max()) {
        // A repeat adds one, whatever the new entry's count, and stops at 65535; the first entry's
        // origin stays.
        ++place->count;
    }
}

}  // namespace

void refListAddCounted(const ReferenceEntry& entry, ReferenceList& list) {
    addOrCount(entry, list, [](const ReferenceEntry& e) { return e.reference; });
}

void refListAddEntry(const ReferenceEntry& entry, ReferenceList& list) {
    addOrCount(entry, list, [](const ReferenceEntry& e) { return std::pair(e.reference, e.holder); });
}

}  // namespace loom
