#pragma once

// The records of the state file. A module works on its state in memory, puts it into its slots when it is
// told to save, and names the slots in its descriptor. While the file is closed everything fails quietly;
// a failure of the open file is reported with the run alert.

#include <map>

#include "platform/base/bytes.h"
#include "platform/base/error.h"

namespace loom {

enum class StateSlot : uint16_t {
    None = 0,
    Descriptors = 1,  ///< The modules' descriptors and the identity. `exSlotNew` never gives it.
};

/// A new, empty record; `None` when there is no room for one.
StateSlot exSlotNew();

/// A copy of the record. `MissingRecord`, and no alert, when there is none.
Result<Bytes> exSlotGet(StateSlot slot);

/// Creates or replaces the record. `TooManyRecords` for `None`, as after an `exSlotNew` that failed.
Error exSlotPut(StateSlot slot, Bytes content);

/// `exSlotPut`, which first takes a new record when `slot` is `None`.
Error exSlotStore(StateSlot& slot, Bytes content);

/// Deletes the record, if any, and makes `slot` `None`.
void exSlotDelete(StateSlot& slot);

/// The items of a record that holds a tag list, by their numbers from 1. They may be of any length but 0.
using StateGroup = std::map<uint16_t, Bytes>;

/// `DamagedFile` when the record is no tag list.
Result<StateGroup> exGroupGet(StateSlot slot);
Error exGroupStore(StateSlot& slot, const StateGroup& group);

}  // namespace loom
