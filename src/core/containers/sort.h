#pragma once

#include <iterator>
#include <span>
#include <utility>

namespace loom {
namespace detail {

/// Puts the first element in its final place and returns that place.
template <typename T, typename Compare>
size_t partitionAroundFirst(std::span<T> items, Compare& compare) {
    const size_t last = items.size() - 1;
    size_t up = 0;
    size_t down = items.size();
    while (true) {
        do ++up;
        while (up < last && compare(items[up], items[0]) <= 0);
        do --down;
        while (down > 0 && compare(items[down], items[0]) >= 0);
        if (up >= down) break;
        std::swap(items[up], items[down]);
    }
    if (down > 0) std::swap(items[0], items[down]);
    return down;
}

template <typename T, typename Compare>
void quicksort(std::span<T> items, Compare& compare) {
    while (items.size() > 1) {
        const size_t pivot = partitionAroundFirst(items, compare);
        std::span<T> smaller = items.first(pivot);
        items = items.subspan(pivot + 1);
        if (smaller.size() > items.size()) std::swap(smaller, items);
        quicksort(smaller, compare);
    }
}

}  // namespace detail

/// Sorts a vector, array or span by `compare(a, b)`, whose result is below, equal to or above 0.
///
/// For orders that scripts see: it is safe with a comparison that is not consistent, leaves an ordered
/// sequence untouched and always puts equal elements the same way. Elsewhere use `std::sort`.
template <typename Range, typename Compare>
void sortArray(Range&& range, Compare compare) {
    const std::span items(std::data(range), std::size(range));
    for (size_t i = 1; i < items.size(); ++i) {
        if (compare(items[i - 1], items[i]) > 0) return detail::quicksort(items, compare);
    }
}

}  // namespace loom
