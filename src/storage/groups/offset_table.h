#pragma once

// A block of `count` entries of any length behind a table of `count + 1` offsets, 16 or 32 bits wide.
// Entries are padded to an even length, and the last offset is the block's used size. Blocks come from
// files, so every operation checks the offsets that it follows.

#include <optional>

#include "core/memory.h"
#include "platform/base/bytes.h"

namespace loom {

/// A 16-bit block stays below this size.
inline constexpr size_t kMaxU16BlockSize = kSmallBlockLimit;

/// A block whose first `filled` entries hold `size` zero bytes each and whose others are empty. Nothing
/// when it would be too large.
std::optional<Bytes> blockNewU16Offsets(size_t count, size_t filled, size_t size);
std::optional<Bytes> blockNewI32Offsets(size_t count, size_t filled, size_t size);

/// Whether the block has exactly `count` entries whose offsets ascend and lie inside it.
bool blockIsSoundU16(ByteView block, size_t count);
bool blockIsSoundI32(ByteView block, size_t count);

/// The entry in place, with its padding, in constant time; empty when it is empty or out of bounds.
/// Valid until an entry of the block is replaced.
ByteSpan blockU16Entry(ByteSpan block, size_t index);
ByteSpan blockI32Entry(ByteSpan block, size_t index);

/// The same for reading only.
ByteView blockI32EntryView(ByteView block, size_t index);
Bytes blockCopyI32Entry(ByteView block, size_t index);

/// Replaces an entry; the later ones move, and the block ends at its used size. `data` may lie in the
/// block. False, with nothing changed, for a bad index, a damaged table or a block grown too large.
[[nodiscard]] bool blockSetU16Entry(Bytes& block, size_t index, ByteView data);
[[nodiscard]] bool blockSetI32Entry(Bytes& block, size_t index, ByteView data);

}  // namespace loom
