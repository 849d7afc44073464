#pragma once

// All that the variables' module keeps for one run. Other folders use variables.h and icon_values.h.

#include <map>
#include <string>

#include "lang/values/lists.h"
#include "lang/variables/variable_kind.h"

namespace loom {

/// The values of variables. Lists know which variables hold them, and the table keeps that true. A value
/// stays at its address until it is removed.
class ValueTable {
public:
    ValueTable() = default;
    ValueTable(const ValueTable&) = delete;
    ValueTable& operator=(const ValueTable&) = delete;
    ~ValueTable();

    /// Null when there is no entry. Only `put` and `replace` may store or overwrite an object.
    Value* find(VariableHolder holder);
    Value& put(VariableHolder holder, Value value);
    /// `put` for an entry that `find` or `put` gave.
    void replace(VariableHolder holder, Value& entry, Value value);
    /// `replace` with a copy of the value.
    void assign(VariableHolder holder, Value& entry, const Value& value) {
        // Only objects know their holders.
        if (!entry.isObject() && !value.isObject()) {
            entry = value;
        } else {
            replace(holder, entry, value);
        }
    }
    void remove(VariableHolder holder);

    const std::map<VariableHolder, Value>& entries() const { return entries_; }

private:
    std::map<VariableHolder, Value> entries_;
};

struct RuntimeVariable {
    std::string name;
    int32_t uses = 0;
};

struct RunValues {
    ValueTable table;
    std::map<VariableId, RuntimeVariable> runtimeVariables;
    VariableId nextRuntimeVariable = kFirstRuntimeVariable;

    // By icon number.
    std::map<uint16_t, std::string> entryTexts;
    std::map<uint16_t, std::string> studentResponses;
    std::map<uint16_t, Value> eventValues;
    std::map<uint16_t, Value> prerollValues;

    std::map<uint16_t, Value> scriptArray;  ///< By index + 1.
};

/// Null between runs. Any script may replace them, so the pointer is not to be kept while one runs.
RunValues* runValues();

/// Replaces them with empty ones, and drops them.
RunValues& exVarStoreCreate();
void exVarStoreRelease();

/// Grows whenever a value may leave its address: when an entry is removed, or all are dropped or made anew;
/// whenever the trigger context changes, or `exVarForgetPlaces` is called; and whenever a file is edited.
/// While it stays the same, an entry that was found is still the holder's.
uint64_t exValuePlacesStamp();
/// The two counts whose sum it is, where they lie, and stay.
struct ValuePlacesCounts {
    const uint64_t* edits;
    const uint64_t* epoch;
};
ValuePlacesCounts exValuePlacesCounts();

}  // namespace loom
