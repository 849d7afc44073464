#pragma once

// Counted lists of 16-bit and 32-bit ids. The stored form is an i16 count (and for 32-bit items two
// spare bytes), then the items. Positions count from 1.

#include <initializer_list>
#include <span>
#include <vector>

#include "core/containers/sort.h"
#include "platform/base/bytes.h"
#include "platform/base/error.h"

namespace loom {

template <typename Item>
class CountedSet {
public:
    static constexpr size_t kMaxCount = 0xFF80 / sizeof(Item) - 1;

    CountedSet() = default;
    CountedSet(std::initializer_list<Item> items) : items_(items) {}
    /// `Error::DamagedFile` when the count is negative, too high or more than the bytes hold.
    static Result<CountedSet> fromBytes(ByteView stored);
    /// The stored form, `byteSize` bytes long.
    Bytes toBytes() const;
    /// The same, padded with zeros to a multiple of 128 bytes.
    Bytes toPaddedBytes() const;
    size_t byteSize() const { return (count() + 1) * sizeof(Item); }

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    std::span<const Item> items() const { return items_; }
    size_t count() const { return items_.size(); }
    bool isEmpty() const { return items_.empty(); }
    bool contains(Item item) const { return positionOf(item) != 0; }
    /// Of the first occurrence; 0 when absent.
    size_t positionOf(Item item) const;
    /// 0 for position 0 or past the end.
    Item get(size_t position) const { return position - 1 < count() ? items_[position - 1] : 0; }

    // These fail for position 0 and beyond `kMaxCount` items.

    /// Appends the item unless it is there already.
    bool add(Item item) { return contains(item) || insertAt(count() + 1, item); }
    /// A position past the end appends.
    bool insertAt(size_t position, Item item);
    /// Overwrites; a position past the end first adds zeros up to it.
    bool put(size_t position, Item item);

    /// Removes the first occurrence.
    void remove(Item item) { removeAt(positionOf(item)); }
    void removeAt(size_t position);
    /// Removes one occurrence for each item of `other`.
    void removeAll(const CountedSet& other);
    void clear() { items_.clear(); }

    // A comparison gives a result below, equal to or above 0. The searches need the set sorted by it.

    struct Ascending {
        int operator()(Item a, Item b) const { return (a > b) - (a < b); }
    };

    template <typename Compare = Ascending>
    void sort(Compare compare = {}) {
        sortArray(items_, compare);
    }
    /// The key's position; 0 when absent.
    template <typename Compare = Ascending>
    size_t search(Item key, Compare compare = {}) const {
        const Place place = locate(key, compare);
        return place.found ? place.position : 0;
    }
    /// Inserts the key in order unless it is there already.
    template <typename Compare = Ascending>
    bool insertSorted(Item key, Compare compare = {}) {
        const Place place = locate(key, compare);
        return place.found || insertAt(place.position, key);
    }
    template <typename Compare = Ascending>
    void removeSorted(Item key, Compare compare = {}) {
        removeAt(search(key, compare));
    }

    bool operator==(const CountedSet&) const = default;

private:
    struct Place {
        size_t position;
        bool found;
    };

    template <typename Compare>
    Place locate(Item key, Compare& compare) const {
        size_t low = 1;
        for (size_t high = count(); low <= high;) {
            const size_t middle = (low + high) / 2;
            const auto order = compare(key, get(middle));
            if (order == 0) return {middle, true};
            if (order < 0) {
                high = middle - 1;
            } else {
                low = middle + 1;
            }
        }
        return {low, false};
    }

    std::vector<Item> items_;
};

using IdSet = CountedSet<int16_t>;
using LongSet = CountedSet<int32_t>;

extern template class CountedSet<int16_t>;
extern template class CountedSet<int32_t>;

}  // namespace loom
