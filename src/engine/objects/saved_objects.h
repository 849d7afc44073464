#pragma once

// The runtime objects as a state file holds them.

#include "platform/base/bytes.h"
#include "platform/base/error.h"

namespace loom {

struct SavedObjects {
    Bytes list;   ///< Every object's serial number and trailer, from the back to the front.
    Bytes data;   ///< The blocks that objects and their motions have written, back to back.
    Bytes index;  ///< For each block: its object's serial number, a key, its offset and its length.
};

Result<SavedObjects> exSaveObjects();

/// Puts them on the screen. `DamagedFile`, with nothing changed, when anything is out of range.
Error exRestoreObjects(const SavedObjects& saved);

}  // namespace loom
