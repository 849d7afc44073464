#pragma once

// Blocks that the program lends modules through its exported allocators, for them to hand back filled (a
// picture, a frame's bits). The program frees only what it lent and reads no further than each block goes,
// whatever address or size a module gives with it.

#include <cstddef>
#include <cstdint>
#include <optional>

namespace loom {

/// A zero-filled block of at least one byte; null when memory runs out. `lender`, an address inside the
/// module that asks for it, has the block freed once that module is unloaded without handing it back; without
/// one the block stays until it is freed.
void* moduleBlockNew(uint32_t size, const void* lender = nullptr) noexcept;

/// The bytes from `at` to the end of the block lent that holds it; none when no such block holds it.
std::optional<size_t> moduleBlockRoom(const void* at);

/// Frees the block lent that holds `at`, which a module may hand back at any place inside it; an address that
/// no such block holds is left alone.
void moduleBlockFree(void* at);

/// Frees the blocks lent to modules that are no longer loaded, which nothing can hand back any more.
void moduleBlocksOfUnloadedFree() noexcept;

}  // namespace loom
