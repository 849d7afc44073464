// The entries of an object: reading, changing, searching and sorting them.

#include "lang/values/lists.h"

#include <algorithm>
#include <numeric>

#include "core/containers/hash_table.h"
#include "core/containers/sort.h"
#include "lang/values/comparison.h"
#include "lang/values/conversion.h"
#include "lang/values/value_memory.h"

namespace loom {
namespace {

/// Below 0 when `a` comes first in that order.
int valueSortCompare(const Value& a, const Value& b, SortOrder order) {
    const std::weak_ordering ascending = valueCompareOrder(a, b);
    if (ascending == 0) return 0;
    return (ascending < 0) == (order == SortOrder::Ascending) ? -1 : 1;
}

/// Whether `entry` matches `wanted`, whose text, if it is one, is `wantedText`.
[[gnu::always_inline]] inline bool matches(const Value& entry, const Value& wanted,
                                           std::string_view wantedText) {
    if (entry.type() == wanted.type()) {
        // No two symbols have the same name, so their names need not be looked up. Texts hold no NUL, and
        // the collation tells apart any two that differ.
        if (wanted.isSymbol()) return entry.symbol() == wanted.symbol();
        if (wanted.isText()) return entry.text() == wantedText;
    }
    return valueCompareOrder(entry, wanted) == 0;
}

/// Shorter lists of names are searched: that is as quick, and they need no index.
constexpr size_t kIndexedNames = 16;

size_t textKey(std::string_view text) {
    // Odd, so that no text has the key of the other names, and with every bit of the hash, for texts that
    // differ in one character often differ only in its lowest bit.
    return size_t(hashString(text)) << 1 | 1;
}

/// `keys`, when given, are those of the names.
int find(const std::vector<Value>& entries, const Value& wanted, int from,
         std::span<const size_t> keys = {}) {
    if (from < 1 || size_t(from) > entries.size()) return 0;
    const std::string_view wantedText = wanted.text();
    const size_t wantedKey = wanted.isText() && !keys.empty() ? textKey(wantedText) : 0;
    for (size_t index = size_t(from) - 1; index < entries.size(); ++index) {
        // A text matches only a text of the same characters, and so of the same key.
        if (wantedKey != 0 && keys[index] != 0 && keys[index] != wantedKey) continue;
        if (matches(entries[index], wanted, wantedText)) return int(index) + 1;
    }
    return 0;
}

template <typename Entry>
void rearrange(std::vector<Entry>& entries, std::span<const size_t> indexes) {
    std::vector<Entry> rearranged;
    rearranged.reserve(entries.size());
    for (const size_t index : indexes) rearranged.push_back(std::move(entries[index]));
    entries = std::move(rearranged);
}

}  // namespace

const Value* ComplexObject::property(const Value& name) const { return valueAt(findName(name)); }

int ComplexObject::findValue(const Value& value, int from) const {
    return find(values_, hasCoordinates() ? Value(valueToInteger(value)) : value, from);
}

size_t ComplexObject::nameKey(const Value& name) { return name.isText() ? textKey(name.text()) : 0; }

int ComplexObject::findName(const Value& name, int from) const {
    if (from != 1 || name.isCleared() || name.isObject()) return find(names_, name, from, nameKeys_);
    if (!name.isSameAs(lastName_)) {
        lastNamePosition_ = name.isText() ? findText(name) : find(names_, name, from, nameKeys_);
        lastName_ = name;
    }
    return lastNamePosition_;
}

/// As `find` from the first position: among names that are all texts, only the same characters match.
int ComplexObject::findText(const Value& name) const {
    if (!hasNamePositions()) return find(names_, name, 1, nameKeys_);
    const auto found = namePositions_.find(textKey(name.text()));
    if (found == namePositions_.end()) return 0;
    // Two texts can share a key; then the search goes on from the first of them.
    const int first = found->second;
    return names_[size_t(first) - 1].text() == name.text() ? first : find(names_, name, first, nameKeys_);
}

bool ComplexObject::hasNamePositions() const {
    if (namePositionsState_ == NamePositions::Unmade && names_.size() >= kIndexedNames) {
        namePositionsState_ = NamePositions::Made;
        for (size_t index = 0; index < nameKeys_.size(); ++index) {
            if (nameKeys_[index] == 0) {
                namePositionsState_ = NamePositions::Unusable;
                namePositions_.clear();
                break;
            }
            namePositions_.emplace(nameKeys_[index], int(index) + 1);
        }
    }
    return namePositionsState_ == NamePositions::Made;
}

void ComplexObject::namesChanged(std::optional<size_t> inserted) {
    lastName_ = {};
    if (inserted && *inserted + 1 == names_.size()) {
        // An appended name comes after all others, so it is the first of its key only when it is the only
        // one.
        if (namePositionsState_ != NamePositions::Made) return;
        if (const size_t key = nameKeys_[*inserted]; key != 0) {
            namePositions_.emplace(key, int(*inserted) + 1);
            return;
        }
    }
    namePositionsState_ = NamePositions::Unmade;
    namePositions_.clear();
}

Error ComplexObject::setAt(int position, Value value) {
    if (!valueAt(position))
        return position > count() ? insertAt(position, std::move(value)) : Error::WrongKind;
    if (hasCoordinates()) value = valueToInteger(value);

    Value& entry = values_[position - 1];
    if (valueEqual(entry, value)) return Error::None;
    if (const Error error = mayHold(value); failed(error)) return error;
    adopt(value);
    disown(entry);
    entry = std::move(value);
    checkOrderAround(position - 1);
    announceChange();
    return Error::None;
}

Error ComplexObject::deleteAt(int position) {
    if (hasCoordinates() || !valueAt(position)) return Error::WrongKind;
    for (std::vector<Value>* entries : {&names_, &values_}) {
        if (entries->empty()) continue;
        disown((*entries)[position - 1]);
        entries->erase(entries->begin() + (position - 1));
        valueMemoryFreed(sizeof(Value));
    }
    if (!nameKeys_.empty()) {
        nameKeys_.erase(nameKeys_.begin() + (position - 1));
        namesChanged();
    }
    announceChange();
    return Error::None;
}

/// As `insertEntry` after the last element, which keeps any order when the caller has found that the value
/// belongs there; the common case of building a list, so it goes straight to the end.
[[gnu::always_inline]] inline Error ComplexObject::pushElement(Value&& value) {
    if (kind_ != ValueType::LinearList || count() == kMaxListCount) return Error::WrongKind;
    if (const Error error = mayHold(value); failed(error)) return error;
    if (!valueMemoryTake(sizeof(Value))) return Error::OutOfMemory;

    if (values_.size() == values_.capacity()) growElements();
    adopt(values_.emplace_back(std::move(value)));
    announceChange();
    return Error::None;
}

Error ComplexObject::append(Value value) {
    const Error error = pushElement(std::move(value));
    if (!failed(error)) sortOrder_ = SortOrder::Unsorted;
    return error;
}

Error ComplexObject::insertAt(int position, Value value) {
    if (kind_ != ValueType::LinearList || position < 1) return Error::WrongKind;
    return insertEntry(position - 1, nullptr, std::move(value));
}

Result<int> ComplexObject::add(Value value) {
    const int position = sortedPosition(value);
    const Error error =
        position > count() ? pushElement(std::move(value)) : insertAt(position, std::move(value));
    if (failed(error)) return error;
    return position;
}

Error ComplexObject::appendProperty(Value name, Value value) {
    const Error error = insertProperty(count() + 1, std::move(name), std::move(value));
    if (!failed(error)) sortOrder_ = SortOrder::Unsorted;
    return error;
}

Error ComplexObject::insertProperty(int position, Value name, Value value) {
    if (!hasProperties() || position < 1) return Error::WrongKind;
    return insertEntry(std::min(position - 1, count()), &name, std::move(value));
}

Result<int> ComplexObject::addProperty(Value name, Value value) {
    const int position = sortedPosition(name);
    if (const Error error = insertProperty(position, std::move(name), std::move(value)); failed(error))
        return error;
    return position;
}

Error ComplexObject::setProperty(Value name, Value value) {
    const int position = findName(name);
    return position ? setAt(position, std::move(value)) : appendProperty(std::move(name), std::move(value));
}

Error ComplexObject::insertEntry(size_t index, const Value* name, Value value) {
    if (count() == kMaxListCount || index >= kMaxListCount) return Error::WrongKind;
    if (const Error error = mayHold(value); failed(error)) return error;
    if (const Error error = name ? mayHold(*name) : Error::None; failed(error)) return error;
    const size_t gap = index - std::min(index, values_.size());
    const size_t growth = (gap + (name ? 2 : 1)) * sizeof(Value);
    if (!valueMemoryHasRoom(growth)) return Error::OutOfMemory;

    valueMemoryTaken(growth);
    if (gap > 0) {
        values_.resize(index, 0);
        sortOrder_ = SortOrder::Unsorted;
    }
    if (name) {
        nameKeys_.insert(nameKeys_.begin() + index, nameKey(*name));
        adopt(*names_.insert(names_.begin() + index, *name));
        namesChanged(index);
    }
    adopt(*values_.insert(values_.begin() + index, std::move(value)));
    checkOrderAround(index);
    announceChange();
    return Error::None;
}

int ComplexObject::placeInOrder(const Value& key) const {
    const auto& keys = sortKeys();
    const auto place = std::partition_point(keys.begin(), keys.end(), [&](const Value& other) {
        return valueSortCompare(other, key, sortOrder_) < 0;
    });
    return int(place - keys.begin()) + 1;
}

void ComplexObject::checkOrderAround(size_t index) {
    if (sortOrder_ == SortOrder::Unsorted) return;
    const auto& keys = sortKeys();
    const bool inOrder =
        (index == 0 || valueSortCompare(keys[index - 1], keys[index], sortOrder_) <= 0) &&
        (index + 1 == keys.size() || valueSortCompare(keys[index], keys[index + 1], sortOrder_) <= 0);
    if (!inOrder) sortOrder_ = SortOrder::Unsorted;
}

void ComplexObject::sort(SortOrder order) {
    if (hasCoordinates() || order == SortOrder::Unsorted) return;
    reorder(listSortedIndexes(sortKeys(), order));
    sortOrder_ = order;
}

void ComplexObject::reorder(std::span<const size_t> indexes) {
    rearrange(values_, indexes);
    if (hasProperties()) {
        rearrange(names_, indexes);
        rearrange(nameKeys_, indexes);
        namesChanged();
    }
    for (size_t index = 0; index < values_.size(); ++index) checkOrderAround(index);
    announceChange();
}

std::vector<size_t> listSortedIndexes(std::span<const Value> keys, SortOrder order) {
    std::vector<size_t> indexes(keys.size());
    std::iota(indexes.begin(), indexes.end(), 0);
    sortArray(indexes, [&](size_t a, size_t b) { return valueSortCompare(keys[a], keys[b], order); });
    return indexes;
}

}  // namespace loom
