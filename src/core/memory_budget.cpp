/*
 * Caps what the machine reports so that the amounts fit a 32-bit script integer, and keeps one
 * shared budget, which starts at the cap until `memInitBudget` sets it.
 */
#include <algorithm>
#include <limits>

#include "core/memory.h"
#include "platform/system/machine.h"

namespace loom {
namespace {

/// Scripts see these amounts as 32-bit integers.
constexpr int64_t kCap = std::numeric_limits<int32_t>::max();
constexpr int64_t kLeftToTheSystem = 5 * 1024 * 1024;

int64_t budget = kCap;

int64_t capped(int64_t bytes) { return std::clamp<int64_t>(bytes, 0, kCap); }

}  // namespace

int64_t memAvailable() {
    const MemoryStatus status = memoryStatus();
    return capped(int64_t(status.availablePhysical + status.availableSwap));
}

bool memTooLarge(int64_t size) { return size < 0 || size > memAvailable(); }

MemHandle memAllocUpTo(size_t minimum, size_t wanted) {
    // For 100 to 1000 bytes with plenty available, the sizes tried are 1000, 500, 250 and 125. The
    // `size > 0` test ends the loop when `minimum` is 0.
    size_t size = std::max(std::min(wanted, size_t(memAvailable())), minimum);
    do {
        if (const MemHandle block = memAlloc(size)) return block;
        size /= 2;
    } while (size > 0 && size >= minimum);
    return {};
}

void memInitBudget() { budget = capped(int64_t(memoryStatus().totalPhysical) - kLeftToTheSystem); }

int64_t memBudget() { return budget; }

// Clamping `change` first keeps the 64-bit sum from overflowing.
void memAdjustBudget(int64_t change) { budget = capped(budget + std::clamp(change, -kCap, kCap)); }

}  // namespace loom
