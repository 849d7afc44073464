#pragma once

// Blocks that the program lends modules through its exported allocators, for them to hand back filled (a
// picture, a frame's bits). The program frees only what it lent and reads no further than each block goes,
// whatever address or size a module gives with it.

#include <cstddef>
#include <cstdint>
#include <optional>

namespace loom {

/// A zero-filled block of at least one byte; null when memory runs out.
void* moduleBlockNew(uint32_t size) noexcept;

/// The bytes from `at` to the end of the block lent that holds it; none when no such block holds it.
std::optional<size_t> moduleBlockRoom(const void* at);

/// Frees the block lent that holds `at`, which a module may hand back at any place inside it; an address that
/// no such block holds is left alone.
void moduleBlockFree(void* at);

}  // namespace loom
