#include "engine/variables/run_values.h"

#include <optional>

namespace loom {
namespace {

std::optional<RunValues> current;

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
    Value& place = entries_[holder];
    letGo(holder, place);
    if (value.isObject()) value.object()->addHolder(holder);
    return place = std::move(value);
}

void ValueTable::remove(VariableHolder holder) {
    if (const auto entry = entries_.extract(holder)) letGo(holder, entry.mapped());
}

RunValues* runValues() { return current ? &*current : nullptr; }
RunValues& exVarStoreCreate() { return current.emplace(); }
void exVarStoreRelease() { current.reset(); }

}  // namespace loom
