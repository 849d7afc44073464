#pragma once

// The values of a run as the state file holds them.

#include <set>

#include "engine/state/state_slots.h"
#include "engine/variables/run_values.h"

namespace loom {

/// The records of one save.
struct SavedVariables {
    static constexpr size_t kDescriptorSize = 32;

    StateSlot table{};        ///< Entries of an i32 owner, a u16 variable and a value record.
    StateSlot symbolTable{};  ///< This and the next: a dictionary of the symbols used, if any are.
    StateSlot symbolNames{};
    StateSlot pluginObjects{};  ///< The data of the scripting Zorbs' objects.
    StateSlot awaitedEvents{};  ///< The Event responses that wait, when any do.
    // Groups.
    StateSlot objects{};
    StateSlot runtimeVariables{};
    StateSlot entryTexts{};
    StateSlot eventValues{};
    StateSlot prerollValues{};
    StateSlot scriptArray{};
    StateSlot studentResponses{};

    VariableId nextRuntimeVariable = kFirstRuntimeVariable;
    uint32_t tableEntries = 0;

    /// One for each long text. Values name them, and the descriptor does not.
    std::set<StateSlot> texts;

    void writeDescriptor(ByteWriter& out) const;
    static SavedVariables readDescriptor(ByteReader& in);

    void deleteRecords();
};

/// Writes new records, and changes no value. A failure leaves none of them behind.
Result<SavedVariables> saveVariables(const RunValues& values);

/// Fills empty `values`, and `saved.texts`. False when anything is missing or makes no sense.
bool restoreVariables(SavedVariables& saved, RunValues& values);

}  // namespace loom
