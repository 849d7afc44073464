/*
 * Builds, checks, reads and edits blocks in which entry i runs from offset i to offset i + 1. The
 * public functions choose an OffsetForm, and shared code does the work for both widths. Reading an
 * entry checks just the offsets it uses, whereas replacing one checks the whole table, because the
 * later offsets move too.
 */
#include "storage/groups/offset_table.h"

#include <limits>

namespace loom {
namespace {

/// What tells the two forms of block apart.
struct OffsetForm {
    size_t width;
    size_t sizeLimit;

    size_t read(ByteReader& in) const { return width == 2 ? in.u16() : in.u32(); }
    size_t offset(ByteView block, size_t index) const {
        ByteReader in = readAt(block, index * width);
        return read(in);
    }
    void setOffset(ByteSpan block, size_t index, size_t value) const {
        ByteWriter out = writeAt(block, index * width);
        width == 2 ? out.u16(value) : out.u32(value);
    }
    // The first offset equals the table's size, and the table has one slot more than there are
    // entries: 8 in a 16-bit block means 4 slots and 3 entries. The maximum keeps a first offset
    // below the width from wrapping to a huge count.
    size_t entryCount(ByteView block) const { return std::max<size_t>(offset(block, 0) / width, 1) - 1; }
};

constexpr OffsetForm kU16{2, kMaxU16BlockSize};
constexpr OffsetForm kI32{4, std::numeric_limits<int32_t>::max()};

std::optional<Bytes> newBlock(OffsetForm form, size_t count, size_t filled, size_t size) {
    // With a 64-bit size_t, bounding the factors first keeps the products below from overflowing.
    if (count >= form.sizeLimit || size >= form.sizeLimit || filled > count) return std::nullopt;
    const size_t tableSize = (count + 1) * form.width;
    if (tableSize + filled * size >= form.sizeLimit) return std::nullopt;
    Bytes block(tableSize + filled * size);
    // Entries past `filled` start and end at the used size. With 16-bit offsets, count 3, filled 2
    // and size 10, the table holds 8, 18, 28, 28.
    for (size_t i = 0; i <= count; ++i) form.setOffset(block, i, tableSize + std::min(i, filled) * size);
    return block;
}

bool isSound(OffsetForm form, ByteView block, size_t count) {
    size_t previous = (count + 1) * form.width;
    // Makes sure that the whole table lies in the block before the loop reads it.
    if (form.offset(block, 0) != previous || previous > block.size()) return false;
    for (size_t i = 1; i <= count; ++i) {
        const size_t offset = form.offset(block, i);
        if (offset < previous) return false;
        previous = offset;
    }
    return previous <= block.size();
}

template <typename Span>
Span entryOf(OffsetForm form, Span block, size_t index) {
    // The first offset, where the entries begin, also tells how many there are.
    ByteReader in(block);
    const size_t first = form.read(in);
    if (index + 1 >= std::max<size_t>(first / form.width, 1)) return {};
    in.seek(index * form.width);
    const size_t start = form.read(in);
    const size_t end = form.read(in);
    if (start < first || start > end || end > block.size()) return {};
    return block.subspan(start, end - start);
}

bool setEntry(OffsetForm form, Bytes& block, size_t index, ByteView data) {
    const size_t count = form.entryCount(block);
    if (index >= count || !isSound(form, block, count)) return false;

    // Copied before the block is resized, which could move or overwrite `data` when it lies
    // inside.
    Bytes padded = copyOf(data);
    padded.resize(data.size() + data.size() % 2);
    const size_t start = form.offset(block, index);
    const size_t oldLength = form.offset(block, index + 1) - start;
    const size_t usedSize = form.offset(block, count);
    if (usedSize - oldLength + padded.size() >= form.sizeLimit) return false;

    // Bytes past the last offset are dropped, so that the block's end and its used size agree.
    block.resize(usedSize);
    if (padded.size() > oldLength) {
        block.insert(block.begin() + start, padded.size() - oldLength, 0);
    } else {
        block.erase(block.begin() + start + padded.size(), block.begin() + start + oldLength);
    }
    std::ranges::copy(padded, block.begin() + start);
    if (padded.size() == oldLength) return true;
    // The table lies before the entries, so it did not move. Putting 5 bytes, padded to 6, in
    // place of 4 adds 2 to each later offset. Subtracting first cannot wrap, as these offsets are
    // at least `oldLength`.
    for (size_t i = index + 1; i <= count; ++i) {
        form.setOffset(block, i, form.offset(block, i) - oldLength + padded.size());
    }
    return true;
}

}  // namespace

std::optional<Bytes> blockNewU16Offsets(size_t count, size_t filled, size_t size) {
    return newBlock(kU16, count, filled, size);
}

std::optional<Bytes> blockNewI32Offsets(size_t count, size_t filled, size_t size) {
    return newBlock(kI32, count, filled, size);
}

bool blockIsSoundU16(ByteView block, size_t count) { return isSound(kU16, block, count); }
bool blockIsSoundI32(ByteView block, size_t count) { return isSound(kI32, block, count); }

ByteSpan blockU16Entry(ByteSpan block, size_t index) { return entryOf(kU16, block, index); }
ByteSpan blockI32Entry(ByteSpan block, size_t index) { return entryOf(kI32, block, index); }

ByteView blockI32EntryView(ByteView block, size_t index) { return entryOf(kI32, block, index); }

Bytes blockCopyI32Entry(ByteView block, size_t index) { return copyOf(blockI32EntryView(block, index)); }

bool blockSetU16Entry(Bytes& block, size_t index, ByteView data) {
    return setEntry(kU16, block, index, data);
}
bool blockSetI32Entry(Bytes& block, size_t index, ByteView data) {
    return setEntry(kI32, block, index, data);
}

}  // namespace loom
