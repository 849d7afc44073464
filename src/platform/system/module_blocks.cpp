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
    const auto address = reinterpret_cast<uintptr_t>(at);
    const auto after = blocks.lent.upper_bound(address);
    if (after == blocks.lent.begin()) return std::nullopt;
    const auto& [start, size] = *std::prev(after);
    if (address - start >= size) return std::nullopt;
    return size - (address - start);
}

void moduleBlockFree(void* block) {
    const auto found = blocks.lent.find(reinterpret_cast<uintptr_t>(block));
    if (found == blocks.lent.end()) return;
    blocks.lent.erase(found);
    std::free(block);
}

}  // namespace loom
