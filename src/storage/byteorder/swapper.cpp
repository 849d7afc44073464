/*
 * Moves a position through a span of bytes and reverses each field where it lies. Movement goes
 * through `take` and `seek`, which clear a lasting flag when asked to leave the span. From then on
 * nothing moves or changes, so callers can chain calls and check once. The tag list converter
 * builds on this and gives each item a swapper of its own.
 */
#include "storage/byteorder/swapper.h"

#include <algorithm>
#include <numeric>

namespace loom {

Swapper& Swapper::seek(size_t position) {
    if (position > data_.size()) ok_ = false;
    if (ok_) position_ = position;
    return *this;
}

Swapper& Swapper::skip(size_t count) {
    take(count);
    return *this;
}

ByteSpan Swapper::take(size_t count) {
    if (count > remaining()) ok_ = false;
    if (!ok_) return {};
    position_ += count;
    return data_.subspan(position_ - count, count);
}

ByteOrder Swapper::orderAfterwards() const {
    return direction_ == SwapDirection::ToNative ? ByteOrder::Little : ByteOrder::Big;
}

uint16_t Swapper::u16() {
    const ByteSpan field = take(2);
    std::ranges::reverse(field);
    // The field is read in the order it has after reversal. To native, bytes 01 02 become 02 01
    // and read as 0x0102; to foreign, 02 01 become 01 02 and give the same value.
    return ByteReader(field, orderAfterwards()).u16();
}

uint32_t Swapper::u32() {
    const ByteSpan field = take(4);
    std::ranges::reverse(field);
    return ByteReader(field, orderAfterwards()).u32();
}

Swapper& Swapper::reverse(size_t width, size_t count) {
    // Dividing avoids the overflow that `width * count` could have. A run that does not fit is
    // refused before its first element changes.
    if (count > remaining() / width) ok_ = false;
    for (size_t i = 0; ok_ && i < count; ++i) std::ranges::reverse(take(width));
    return *this;
}

Swapper& Swapper::bitFields(std::initializer_list<int> widths) {
    const int wordBits = std::accumulate(widths.begin(), widths.end(), 0);
    const ByteSpan field = take(wordBits / 8);
    const bool toNative = direction_ == SwapDirection::ToNative;
    ByteReader in(field, toNative ? ByteOrder::Big : ByteOrder::Little);
    const uint64_t word = wordBits == 16 ? in.u16() : in.u32();

    uint64_t converted = 0;
    int ours = 0;
    for (const int width : widths) {
        // With the widths 1, 7 and 24, our fields start at bits 0, 1 and 8, and theirs at 31, 24
        // and 0.
        const int theirs = wordBits - ours - width;
        const uint64_t value = word >> (toNative ? theirs : ours) & ((uint64_t(1) << width) - 1);
        converted |= value << (toNative ? ours : theirs);
        ours += width;
    }

    // Written lowest byte first, which is the native order; the other direction needs the reversal
    // after it.
    for (size_t i = 0; i < field.size(); ++i) field[i] = uint8_t(converted >> 8 * i);
    if (!toNative) std::ranges::reverse(field);
    return *this;
}

Error swapTaggedList(Swapper& list, const TagItemSwapper& swapItem) {
    while (const uint16_t tag = list.u16()) {
        const size_t length = list.u16();
        Swapper item(list.take(length), list.direction());
        // Items are padded to an even length: one of 5 bytes is followed by a spare byte.
        if (!list.skip(length % 2).ok()) break;
        if (!swapItem) continue;
        if (const Error error = swapItem(tag, item); failed(error)) return error;
        if (!item.ok()) return item.error();
    }
    return list.error();
}

}  // namespace loom
