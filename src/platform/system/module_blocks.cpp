#include "platform/system/module_blocks.h"

#include <cstdlib>
#include <iterator>
#include <map>
#include <new>

namespace loom {
namespace {

/// Each block lent, by its address, with its size.
struct {
    std::map<uintptr_t, size_t> lent;
} blocks;

/// The block lent that holds `at`, or the end of the list.
std::map<uintptr_t, size_t>::iterator holding(const void* at) {
    const auto address = reinterpret_cast<uintptr_t>(at);
    const auto after = blocks.lent.upper_bound(address);
    if (after == blocks.lent.begin()) return blocks.lent.end();
    const auto found = std::prev(after);
    return address - found->first < found->second ? found : blocks.lent.end();
}

}  // namespace

void* moduleBlockNew(uint32_t size) noexcept {
    const size_t bytes = size ? size : 1;
    void* block = std::calloc(1, bytes);
    if (!block) return nullptr;
    try {
        blocks.lent.emplace(reinterpret_cast<uintptr_t>(block), bytes);
    } catch (const std::bad_alloc&) {
        std::free(block);
        return nullptr;
    }
    return block;
}

std::optional<size_t> moduleBlockRoom(const void* at) {
    const auto found = holding(at);
    if (found == blocks.lent.end()) return std::nullopt;
    return found->second - (reinterpret_cast<uintptr_t>(at) - found->first);
}

void moduleBlockFree(void* at) {
    const auto found = holding(at);
    if (found == blocks.lent.end()) return;
    void* const block = reinterpret_cast<void*>(found->first);
    blocks.lent.erase(found);
    std::free(block);
}

}  // namespace loom
