// The core's allocator. Small blocks are carved from chunks of 64 KB, large ones come straight from the
// system, and with an outer allocator every call is that allocator's. A freed block keeps what it held
// until a later allocation takes its place, so that a call through an object already destroyed meets the
// table of dead operations it was given (`kovMarkDead`) rather than memory of the system's.
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "components/core/core_state.h"

namespace loom {
namespace {

constexpr size_t kChunkSize = 65536;
constexpr size_t kDirectThreshold = 4096;
// Headers are as wide as the alignment that the system's blocks have, so that ours have it too.
constexpr size_t kGrain = alignof(std::max_align_t);
constexpr size_t kHeaderSize = kGrain;

/// The word before every block: positive, a free block of that many bytes, header included; negative, a
/// block in use of that many; 0, a block taken directly from the system, which also ends a chunk's blocks.
using BlockHeader = int64_t;

struct Chunk {
    Chunk* next;
    size_t size;
};
constexpr size_t kChunkHeaderSize = (sizeof(Chunk) + kGrain - 1) / kGrain * kGrain;

struct Allocator {
    KovAllocator face;
    int32_t refs;
    KovAllocator* outer;
    Chunk* chunks = nullptr;
    std::byte* rover = nullptr;     ///< The free block where the last search ended,
    std::byte* roverEnd = nullptr;  ///< and the end of its chunk.
    /// The blocks given out and not yet given back, by the address handed out, with the bytes they hold.
    /// A module hands addresses back; one that is not among them is not ours to free or to read. The
    /// chunks stay after the last release until each block is given back.
    std::unordered_map<const void*, size_t> given;
};

Allocator& self(KovAllocator* allocator) { return *reinterpret_cast<Allocator*>(allocator); }

BlockHeader& headerAt(std::byte* block) { return *reinterpret_cast<BlockHeader*>(block); }
std::byte* firstBlock(Chunk* chunk) { return reinterpret_cast<std::byte*>(chunk) + kChunkHeaderSize; }
std::byte* endOf(Chunk* chunk) { return reinterpret_cast<std::byte*>(chunk) + chunk->size; }

void destroy(Allocator& allocator) {
    for (Chunk* chunk = allocator.chunks; chunk;) {
        Chunk* next = chunk->next;
        std::free(chunk);
        chunk = next;
    }
    delete &allocator;
}

void* direct(Allocator& allocator, size_t need) {
    auto* block = static_cast<std::byte*>(std::calloc(1, need));
    if (!block) return nullptr;
    headerAt(block) = 0;
    allocator.given[block + kHeaderSize] = need - kHeaderSize;
    return block + kHeaderSize;
}

/// Joins to a free block the free blocks that follow it in its chunk.
void merge(Allocator& allocator, std::byte* block, std::byte* end) {
    BlockHeader& size = headerAt(block);
    for (std::byte* next = block + size; next < end && headerAt(next) > 0; next = block + size) {
        if (next == allocator.rover) allocator.rover = block;
        size += headerAt(next);
    }
}

/// Takes `need` bytes from a free block when it has them: from its end, so that its front stays free as
/// the rover, or the whole block when what would stay is too small to be one.
void* take(Allocator& allocator, std::byte* block, std::byte* end, size_t need) {
    const auto size = size_t(headerAt(block));
    if (size < need) return nullptr;
    std::byte* used = block;
    if (size >= need + kHeaderSize + kGrain) {
        headerAt(block) = BlockHeader(size - need);
        allocator.rover = block;
        allocator.roverEnd = end;
        used = block + (size - need);
        headerAt(used) = -BlockHeader(need);
    } else {
        headerAt(block) = -BlockHeader(size);
        allocator.rover = nullptr;
        need = size;
    }
    allocator.given[used + kHeaderSize] = need - kHeaderSize;
    std::memset(used + kHeaderSize, 0, need - kHeaderSize);
    return used + kHeaderSize;
}

void* search(Allocator& allocator, Chunk* chunk, size_t need) {
    const std::byte* end = endOf(chunk);
    for (std::byte* block = firstBlock(chunk); block < end;) {
        const BlockHeader header = headerAt(block);
        if (header == 0) break;
        if (header < 0) {
            block += -header;
            continue;
        }
        merge(allocator, block, endOf(chunk));
        if (void* taken = take(allocator, block, endOf(chunk), need)) return taken;
        block += headerAt(block);
    }
    return nullptr;
}

void* carve(Allocator& allocator, size_t size) {
    const size_t need = (size + kGrain - 1) / kGrain * kGrain + kHeaderSize;
    if (need >= kDirectThreshold)
        if (void* block = direct(allocator, need)) return block;
    if (allocator.rover && size_t(headerAt(allocator.rover)) >= need) {
        merge(allocator, allocator.rover, allocator.roverEnd);
        if (void* taken = take(allocator, allocator.rover, allocator.roverEnd, need)) return taken;
    }
    for (Chunk* chunk = allocator.chunks; chunk; chunk = chunk->next)
        if (void* taken = search(allocator, chunk, need)) return taken;
    if (need <= kChunkSize - kChunkHeaderSize)
        if (auto* chunk = static_cast<Chunk*>(std::malloc(kChunkSize))) {
            *chunk = {allocator.chunks, kChunkSize};
            allocator.chunks = chunk;
            headerAt(firstBlock(chunk)) = BlockHeader(kChunkSize - kChunkHeaderSize);
            if (void* taken = search(allocator, chunk, need)) return taken;
        }
    return direct(allocator, need);
}

void giveBack(Allocator& allocator, void* data) {
    // Already given back, or never ours: left alone.
    if (allocator.given.erase(data) == 0) return;
    std::byte* block = static_cast<std::byte*>(data) - kHeaderSize;
    BlockHeader& header = headerAt(block);
    if (header == 0)
        std::free(block);
    else
        header = -header;
    if (allocator.given.empty() && allocator.refs == 0) destroy(allocator);
}

KovResult allocQuery(KovAllocator* allocator, const KovGuid* iid, void** out) {
    if (KovAllocator* outer = self(allocator).outer) return outer->vtbl->QueryInterface(outer, iid, out);
    if (out) (void)clearModuleOut(out);
    return KOV_E_NO_INTERFACE;
}

int32_t allocAddRef(KovAllocator* allocator) { return ++self(allocator).refs; }

int32_t allocRelease(KovAllocator* allocator) {
    Allocator& state = self(allocator);
    const int32_t refs = --state.refs;
    if (refs == 0) {
        // Blocks of an outer allocator are its own; ours stay until the last is given back.
        if (state.outer) state.outer->vtbl->Release(state.outer);
        if (state.outer || state.given.empty()) destroy(state);
    }
    return refs;
}

void* allocAlloc(KovAllocator* allocator, int32_t size) {
    if (size < 0) return nullptr;
    if (KovAllocator* outer = self(allocator).outer) return outer->vtbl->Alloc(outer, size);
    return carve(self(allocator), size_t(size == 0 ? 1 : size));
}

void allocFree(KovAllocator* allocator, void* block) {
    if (!block) return;
    if (KovAllocator* outer = self(allocator).outer) return outer->vtbl->Free(outer, block);
    giveBack(self(allocator), block);
}

constexpr KovAllocatorVtbl kAllocatorMethods = {allocQuery, allocAddRef, allocRelease, allocAlloc, allocFree};

// Every slot of an object already destroyed answers this, whatever its arguments: on the calling conventions
// of the platforms we build for, a callee that takes fewer arguments than its caller passes ignores the rest.
KovResult deadOperation() noexcept { return KOV_E_DEAD_OBJECT; }

using DeadSlot = KovResult (*)() noexcept;
constexpr size_t kDeadSlots = kKovDeadSlots;

struct DeadTable {
    DeadSlot slots[kDeadSlots];
};

constexpr DeadTable makeDeadTable() {
    DeadTable table{};
    for (DeadSlot& slot : table.slots) slot = deadOperation;
    return table;
}

constexpr DeadTable kDeadMethods = makeDeadTable();

}  // namespace

std::optional<size_t> allocatorBlockSize(KovAllocator* allocator, const void* block) {
    Allocator& state = self(allocator);
    if (state.outer) return SIZE_MAX;  // The outer allocator's blocks: their size is its own to know.
    const auto found = state.given.find(block);
    if (found == state.given.end()) return std::nullopt;
    return found->second;
}

KovAllocator* newAllocator(KovAllocator* outer) {
    if (outer) outer->vtbl->AddRef(outer);
    return &(new Allocator{{&kAllocatorMethods}, 1, outer})->face;
}

void kovMarkDead(void* object) { *static_cast<const void**>(object) = &kDeadMethods; }

}  // namespace loom
