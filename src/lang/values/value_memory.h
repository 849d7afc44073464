#pragma once

// Counts the memory that texts and list elements take, so that a script that wants too much is told so
// long before the machine runs out.

#include <cstddef>

namespace loom {

void valueMemoryTaken(size_t bytes);
void valueMemoryFreed(size_t bytes);
bool valueMemoryHasRoom(size_t bytes);
/// Takes the bytes when there is room for them.
bool valueMemoryTake(size_t bytes);

}  // namespace loom
