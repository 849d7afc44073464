#include "core/memory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace loom {
namespace {

constexpr size_t kMinBlockSize = 8;
constexpr size_t kMaxBlockSize = std::numeric_limits<int32_t>::max();
constexpr size_t kWriteLimit = 0x10000;

/// Uses the C heap because that reports a shortage instead of throwing, and can grow in place.
class Block {
public:
    Block(void* data, size_t size) : data_(static_cast<uint8_t*>(data)), size_(size) {}
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;
    ~Block() { std::free(data_); }

    ByteSpan bytes() const { return {data_, size_}; }

    bool resize(size_t size) {
        void* moved = size <= kMaxBlockSize ? std::realloc(data_, std::max<size_t>(size, 1)) : nullptr;
        if (!moved) return false;
        data_ = static_cast<uint8_t*>(moved);
        if (size > size_) std::memset(data_ + size_, 0, size - size_);
        size_ = size;
        return true;
    }

private:
    uint8_t* data_;
    size_t size_;
};

using BlockTable = HandleTable<MemHandle, Block>;

BlockTable& blocks() {
    // Never destroyed, since the state of other modules may free its blocks at exit.
    static auto* const table = new BlockTable;
    return *table;
}

MemHandle allocateExactly(size_t size) {
    void* data = size <= kMaxBlockSize ? std::malloc(std::max<size_t>(size, 1)) : nullptr;
    if (!data) return {};
    const MemHandle handle = blocks().emplace(data, size);
    if (handle) {
        std::memset(data, 0, size);
    } else {
        std::free(data);
    }
    return handle;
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
    const Block* found = blocks().find(block);
    return found ? found->bytes() : ByteSpan();
}

size_t memSize(MemHandle block) { return memData(block).size(); }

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
