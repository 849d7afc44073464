#pragma once

// Counts the memory that texts and list elements take, so that a script that wants too much is told so
// long before the machine runs out. Inline, since each element that a list gains is counted.

#include <cstddef>

namespace loom {
namespace value_memory {

inline constexpr size_t kBudget = 256 << 20;
/// Read and changed only by the functions below.
inline size_t used = 0;

}  // namespace value_memory

inline void valueMemoryTaken(size_t bytes) { value_memory::used += bytes; }
inline void valueMemoryFreed(size_t bytes) { value_memory::used -= bytes; }
inline bool valueMemoryHasRoom(size_t bytes) { return value_memory::used + bytes <= value_memory::kBudget; }
/// Takes the bytes when there is room for them.
inline bool valueMemoryTake(size_t bytes) {
    if (!valueMemoryHasRoom(bytes)) return false;
    valueMemoryTaken(bytes);
    return true;
}

}  // namespace loom
