#pragma once

// Blocks of bytes named by 32-bit handles, for data whose name must fit a record field or a script
// integer, or cross into a plug-in. Other data is better kept in `Bytes` or a standard container.
//
// A block's bytes stay where they are until it is resized or freed, so there is no locking, and no
// block is ever discarded. New bytes are zero. A null or stale handle is an empty block that cannot grow.

#include <optional>
#include <utility>

#include "platform/base/bytes.h"
#include "platform/base/handle.h"

namespace loom {

using MemHandle = Handle<struct MemBlockTag>;

/// The limit of the stored containers that have 16-bit sizes.
inline constexpr size_t kSmallBlockLimit = 0xFFE0;

/// A size of 0 gives 8 bytes. Null when memory is short.
MemHandle memAlloc(size_t size);
/// The largest block that can be had between the two sizes, halving from `wanted`.
MemHandle memAllocUpTo(size_t minimum, size_t wanted);
/// A copy of the data; of no data, one zero byte.
MemHandle memNewFromData(ByteView data);
/// A copy of the text and a NUL.
MemHandle strNewHandle(std::string_view text);
MemHandle memDuplicate(MemHandle block);
void memFree(MemHandle block);
/// Frees the block and hands its bytes over, without copying them; empty for a null or stale handle.
Bytes memRelease(MemHandle block);

ByteSpan memData(MemHandle block);
size_t memSize(MemHandle block);
/// How often, since the start, a block's bytes moved to new room because it grew or shrank. A block that
/// grows keeps room beyond its size, so a run of growths moves it a few times only.
size_t memMoveCount();
/// Says that the block is likely to grow to about `size` bytes: the next growth that moves it makes room for
/// that much at once, so that the growths after it move nothing. Its size and its bytes stay as they are.
void memExpect(MemHandle block, size_t size);
/// -1, 0 or 1 by unsigned bytes. A null handle comes before every block.
int memCompare(MemHandle a, MemHandle b);

// A change that fails leaves the block as it was. Data that is copied in may lie in the block itself.

/// Resizes to at least 8 bytes; refuses more than `kSmallBlockLimit`.
[[nodiscard]] bool memResize(MemHandle block, size_t size);
[[nodiscard]] bool memResizeLarge(MemHandle block, size_t size);
/// Makes the block end with `data` at `offset`; refuses to reach 64 KB.
[[nodiscard]] bool memWriteAt(MemHandle block, ByteView data, size_t offset);
/// The same without the limit.
[[nodiscard]] bool memWriteAtMove(MemHandle block, ByteView data, size_t offset);
/// Replaces `oldLength` bytes at `offset` by `data`. The result is the offset behind the new bytes.
std::optional<size_t> memSplice(MemHandle block, size_t offset, size_t oldLength, ByteView data);

/// Bytes available for new blocks; less than 2 GB.
int64_t memAvailable();
bool memTooLarge(int64_t size);

/// Sets the budget, within which the caches work, from the physical memory.
void memInitBudget();
/// Never negative and less than 2 GB.
int64_t memBudget();
void memAdjustBudget(int64_t change);

/// Owns a block and frees it. Unlike the functions above it keeps sizes exactly, 0 included.
class OwnedBlock {
public:
    OwnedBlock() = default;
    explicit OwnedBlock(MemHandle adopted) : handle_(adopted) {}
    OwnedBlock(OwnedBlock&& other) noexcept : handle_(other.release()) {}
    OwnedBlock& operator=(OwnedBlock other) noexcept {
        std::swap(handle_, other.handle_);
        return *this;
    }
    ~OwnedBlock() { memFree(handle_); }

    /// These hold no block when memory is short.
    static OwnedBlock allocate(size_t size);
    static OwnedBlock copyOf(ByteView data);

    explicit operator bool() const { return bool(handle_); }
    MemHandle handle() const { return handle_; }
    [[nodiscard]] MemHandle release() { return std::exchange(handle_, {}); }

    ByteSpan bytes() { return memData(handle_); }
    ByteView bytes() const { return memData(handle_); }
    size_t size() const { return memSize(handle_); }
    [[nodiscard]] bool resize(size_t size);

private:
    MemHandle handle_;
};

}  // namespace loom
