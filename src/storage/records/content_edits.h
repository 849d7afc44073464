#pragma once

// A count of the changes to what the open files hold, as they stand in memory: records stored, deleted or
// retyped, files opened and closed, icons' headers and property lists edited, header words set. What is
// worked out from these, such as a variable found by its name or code made ready to run, stays true for as
// long as the count has not moved.

#include <cstdint>

namespace loom {

uint64_t storageEditCount();

/// For the code that makes such a change, before anyone can read it.
void storageNoteEdit();

}  // namespace loom
