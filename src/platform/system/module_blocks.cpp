#include "platform/system/module_blocks.h"

#include <dlfcn.h>

#include <cstdlib>
#include <iterator>
#include <map>
#include <new>

namespace loom {
namespace {

struct LentBlock {
    size_t size;
    const void* module;  ///< The base of the module that asked for it; null when it goes with none.
};

struct ModuleBlocks {
    std::map<uintptr_t, LentBlock> lent;  ///< Each block lent, by its address.
};

/// Never destroyed: libraries are let go of, and their blocks looked over, until the program's very end.
ModuleBlocks& blocksLent() {
    static ModuleBlocks* const blocks = new ModuleBlocks;
    return *blocks;
}

/// The block lent that holds `at`, or the end of the list.
std::map<uintptr_t, LentBlock>::iterator holding(const void* at) {
    const auto address = reinterpret_cast<uintptr_t>(at);
    const auto after = blocksLent().lent.upper_bound(address);
    if (after == blocksLent().lent.begin()) return blocksLent().lent.end();
    const auto found = std::prev(after);
    return address - found->first < found->second.size ? found : blocksLent().lent.end();
}

/// The base of the loaded module that holds an address; null for none.
const void* moduleBase(const void* address) {
    Dl_info info{};
    return address && dladdr(address, &info) ? info.dli_fbase : nullptr;
}

}  // namespace

void* moduleBlockNew(uint32_t size, const void* lender) noexcept {
    const size_t bytes = size ? size : 1;
    void* block = std::calloc(1, bytes);
    if (!block) return nullptr;
    try {
        blocksLent().lent.emplace(reinterpret_cast<uintptr_t>(block), LentBlock{bytes, moduleBase(lender)});
    } catch (const std::bad_alloc&) {
        std::free(block);
        return nullptr;
    }
    return block;
}

std::optional<size_t> moduleBlockRoom(const void* at) {
    const auto found = holding(at);
    if (found == blocksLent().lent.end()) return std::nullopt;
    return found->second.size - (reinterpret_cast<uintptr_t>(at) - found->first);
}

void moduleBlockFree(void* at) {
    const auto found = holding(at);
    if (found == blocksLent().lent.end()) return;
    void* const block = reinterpret_cast<void*>(found->first);
    blocksLent().lent.erase(found);
    std::free(block);
}

void moduleBlocksOfUnloadedFree() noexcept {
    for (auto at = blocksLent().lent.begin(); at != blocksLent().lent.end();) {
        // A module still loaded, by another reference too, may yet hand its blocks back.
        const void* module = at->second.module;
        if (!module || moduleBase(module) == module) {
            ++at;
            continue;
        }
        std::free(reinterpret_cast<void*>(at->first));
        at = blocksLent().lent.erase(at);
    }
}

}  // namespace loom
