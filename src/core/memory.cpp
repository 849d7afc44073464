#include "core/memory.h"

#include <algorithm>
#include <limits>
#include <new>

#include "platform/system/machine.h"

namespace loom {
namespace {

constexpr size_t kMinBlockSize = 8;
constexpr size_t kMaxBlockSize = std::numeric_limits<int32_t>::max();
constexpr size_t kWriteLimit = 0x10000;
/// Room from which on a growing block is asked to sit in large pages.
constexpr size_t kLargeRoom = 4 * 1024 * 1024;

/// Times that a block's bytes moved to new room.
size_t memMoves = 0;

/// The bytes of one block. A block that grows keeps room beyond its size, so that a run of small growths (a
/// stream that is written to) moves its bytes a few times, not at every step; one that shrinks to less than
/// half its room gives the room back. The bytes are a vector so that they can be handed over whole.
class Block {
public:
    /// Even a block of no bytes has an address, as the heap gave one.
    explicit Block(Bytes data) : data_(std::move(data)) {
        if (data_.capacity() == 0) data_.reserve(1);
    }

    ByteSpan bytes() { return data_; }
    Bytes release() { return std::exchange(data_, {}); }
    void expect(size_t size) { expected_ = std::min(size, kMaxBlockSize); }

    bool resize(size_t size) {
        if (size > kMaxBlockSize) return false;
        try {
            if (size > data_.capacity()) makeRoom(size);
        } catch (const std::bad_alloc&) {
            return false;
        }
        if (size < data_.size() && size < data_.capacity() / 2) giveRoomBack(size);
        data_.resize(size);
        return true;
    }

private:
    /// Half as much again as the block had, or what it was expected to reach, when that is more than is
    /// asked for; only what is asked for when there is no memory for more.
    void makeRoom(size_t size) {
        const size_t room = std::max(
            {size, std::exchange(expected_, 0), std::min(kMaxBlockSize, data_.size() + data_.size() / 2)});
        try {
            data_.reserve(room);
        } catch (const std::bad_alloc&) {
            if (room == size) throw;
            data_.reserve(size);
        }
        ++memMoves;
        if (data_.capacity() >= kLargeRoom) adviseLargePages(data_.data(), data_.capacity());
    }

    /// Keeps the room when there is no memory for the smaller copy.
    void giveRoomBack(size_t size) {
        try {
            Bytes kept;
            kept.reserve(std::max<size_t>(size, 1));
            kept.assign(data_.begin(), data_.begin() + std::ptrdiff_t(size));
            kept.swap(data_);
            ++memMoves;
        } catch (const std::bad_alloc&) {
        }
    }

    Bytes data_;
    size_t expected_ = 0;  ///< Bytes that the next growth that moves the block makes room for.
};

using BlockTable = HandleTable<MemHandle, Block>;

BlockTable& blocks() {
    // Never destroyed, since the state of other modules may free its blocks at exit.
    static auto* const table = new BlockTable;
    return *table;
}

MemHandle allocateExactly(size_t size) {
    if (size > kMaxBlockSize) return {};
    try {
        return blocks().emplace(Bytes(size));
    } catch (const std::bad_alloc&) {
        return {};
    }
}

bool resizeExactly(MemHandle handle, size_t size) {
    Block* block = blocks().find(handle);
    return block && block->resize(size);
}

/// A block of `size` bytes that starts with `data`.
MemHandle allocateWith(ByteView data, size_t size) {
    const MemHandle block = allocateExactly(size);
    if (block) std::ranges::copy(data, memData(block).begin());
    return block;
}

}  // namespace

MemHandle memAlloc(size_t size) { return allocateExactly(size == 0 ? kMinBlockSize : size); }

MemHandle memNewFromData(ByteView data) { return allocateWith(data, std::max<size_t>(data.size(), 1)); }

MemHandle strNewHandle(std::string_view text) { return allocateWith(asBytes(text), text.size() + 1); }

MemHandle memDuplicate(MemHandle block) {
    return blocks().find(block) ? allocateWith(memData(block), memSize(block)) : MemHandle();
}

void memFree(MemHandle block) { blocks().erase(block); }

ByteSpan memData(MemHandle block) {
    Block* found = blocks().find(block);
    return found ? found->bytes() : ByteSpan();
}

size_t memSize(MemHandle block) { return memData(block).size(); }

size_t memMoveCount() { return memMoves; }

Bytes memRelease(MemHandle block) {
    Block* found = blocks().find(block);
    if (!found) return {};
    Bytes bytes = found->release();
    memFree(block);
    return bytes;
}

void memExpect(MemHandle block, size_t size) {
    if (Block* found = blocks().find(block)) found->expect(size);
}

int memCompare(MemHandle a, MemHandle b) {
    if (!a || !b) return bool(a) - bool(b);
    const int order = asText(memData(a)).compare(asText(memData(b)));
    return (order > 0) - (order < 0);
}

bool memResize(MemHandle block, size_t size) {
    return size <= kSmallBlockLimit && memResizeLarge(block, size);
}

bool memResizeLarge(MemHandle block, size_t size) {
    return resizeExactly(block, std::max(size, kMinBlockSize));
}

bool memWriteAt(MemHandle block, ByteView data, size_t offset) {
    return offset + data.size() < kWriteLimit && memWriteAtMove(block, data, offset);
}

bool memWriteAtMove(MemHandle block, ByteView data, size_t offset) {
    const Bytes written = copyOf(data);
    if (offset > kMaxBlockSize || !resizeExactly(block, offset + written.size())) return false;
    std::ranges::copy(written, memData(block).begin() + offset);
    return true;
}

std::optional<size_t> memSplice(MemHandle block, size_t offset, size_t oldLength, ByteView data) {
    const ByteView before = memData(block);
    if (offset > before.size() || oldLength > before.size() - offset) return std::nullopt;
    ByteWriter tail;
    tail.bytes(data).bytes(before.subspan(offset + oldLength));
    if (!memWriteAtMove(block, tail.view(), offset)) return std::nullopt;
    return offset + data.size();
}

OwnedBlock OwnedBlock::allocate(size_t size) { return OwnedBlock(allocateExactly(size)); }

OwnedBlock OwnedBlock::copyOf(ByteView data) { return OwnedBlock(allocateWith(data, data.size())); }

bool OwnedBlock::resize(size_t size) { return resizeExactly(handle_, size); }

}  // namespace loom
