/*
 * Keeps one running total of bytes against a limit of 256 * 1048576 = 268435456, which a request
 * may reach but not pass.
 */
#include "lang/values/value_memory.h"

namespace loom {
namespace {

constexpr size_t kBudget = 256 << 20;

size_t used = 0;

}  // namespace

void valueMemoryTaken(size_t bytes) { used += bytes; }
void valueMemoryFreed(size_t bytes) { used -= bytes; }
bool valueMemoryHasRoom(size_t bytes) { return used + bytes <= kBudget; }

bool valueMemoryTake(size_t bytes) {
    if (!valueMemoryHasRoom(bytes)) return false;
    valueMemoryTaken(bytes);
    return true;
}

}  // namespace loom
