/*
 * Holds the values of the current run, with an epoch that shows when addresses found in the table
 * may be stale. ValueTable keeps the holders of objects in step with its entries: a stored object
 * gains its holder, and one that is overwritten, removed or destroyed with the table loses it.
 * Removing entries, replacing or dropping the store and exVarForgetPlaces raise the epoch, which
 * the stamp adds to the count of storage edits.
 */
#include "engine/variables/run_values.h"

#include <optional>

#include "storage/records/content_edits.h"

namespace loom {
namespace {

struct {
    std::optional<RunValues> values;
    uint64_t placesEpoch = 0;
} current;

void letGo(VariableHolder holder, const Value& value) {
    if (value.isObject()) value.object()->removeHolder(holder);
}

}  // namespace

ValueTable::~ValueTable() {
    for (const auto& [holder, value] : entries_) letGo(holder, value);
}

Value* ValueTable::find(VariableHolder holder) {
    const auto entry = entries_.find(holder);
    return entry == entries_.end() ? nullptr : &entry->second;
}

Value& ValueTable::put(VariableHolder holder, Value value) {
    // A missing entry is made empty, so `replace` serves both cases. The epoch stays as it is,
    // because a std::map does not move its other entries.
    Value& entry = entries_[holder];
    replace(holder, entry, std::move(value));
    return entry;
}

void ValueTable::replace(VariableHolder holder, Value& entry, Value value) {
    // Letting go must come first: when the same object is stored again, the opposite order would
    // take away the holder just added.
    letGo(holder, entry);
    if (value.isObject()) value.object()->addHolder(holder);
    entry = std::move(value);
}

void ValueTable::remove(VariableHolder holder) {
    ++current.placesEpoch;
    if (const auto entry = entries_.extract(holder)) letGo(holder, entry.mapped());
}

RunValues* runValues() { return current.values ? &*current.values : nullptr; }

RunValues& exVarStoreCreate() {
    ++current.placesEpoch;
    // `emplace` destroys the former store, so references into it end here.
    return current.values.emplace();
}

void exVarStoreRelease() {
    ++current.placesEpoch;
    current.values.reset();
}

// Both counts only grow, so their sum changes whenever one does.
uint64_t exValuePlacesStamp() { return storageEditCount() + current.placesEpoch; }

ValuePlacesCounts exValuePlacesCounts() { return {&storageEditCounter(), &current.placesEpoch}; }

void exVarForgetPlaces() { ++current.placesEpoch; }

}  // namespace loom
