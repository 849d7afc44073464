#pragma once

// A `std::vector` kept in the order of a key. `keyOf` is a member pointer or a function of the element.

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace loom {

/// The element with that key; null when there is none.
template <typename Vector, typename Key, typename KeyOf>
auto* wbsBSearch(Vector& sorted, const Key& key, KeyOf keyOf) {
    const auto place = std::ranges::lower_bound(sorted, key, std::less<>(), keyOf);
    return place != sorted.end() && std::invoke(keyOf, *place) == key ? &*place : nullptr;
}

/// Puts the element in its place. One with the same key is replaced and returned.
template <typename T, typename KeyOf>
std::optional<T> wbsInsertSorted(std::vector<T>& sorted, T element, KeyOf keyOf) {
    const auto key = std::invoke(keyOf, element);
    if (T* same = wbsBSearch(sorted, key, keyOf)) return std::exchange(*same, std::move(element));
    sorted.insert(std::ranges::lower_bound(sorted, key, std::less<>(), keyOf), std::move(element));
    return std::nullopt;
}

/// Takes out the element with that key.
template <typename T, typename Key, typename KeyOf>
std::optional<T> wbsRemoveSorted(std::vector<T>& sorted, const Key& key, KeyOf keyOf) {
    T* found = wbsBSearch(sorted, key, keyOf);
    if (!found) return std::nullopt;
    std::optional<T> removed = std::move(*found);
    sorted.erase(sorted.begin() + (found - sorted.data()));
    return removed;
}

}  // namespace loom
