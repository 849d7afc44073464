#pragma once

// The one way in and out of stored bytes: field by field, within bounds.

#include <bit>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/base/geometry.h"

namespace loom {

using Bytes = std::vector<uint8_t>;
using ByteView = std::span<const uint8_t>;
using ByteSpan = std::span<uint8_t>;

inline ByteView asBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}
inline std::string_view asText(ByteView bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}
inline Bytes copyOf(ByteView bytes) { return {bytes.begin(), bytes.end()}; }

/// The text before the first NUL, or all of it when there is none.
inline std::string_view textBeforeNul(ByteView bytes) {
    const std::string_view text = asText(bytes);
    return text.substr(0, text.find('\0'));
}

enum class ByteOrder : uint8_t { Little, Big };

/// Reads fields one after another. A read past the end gives zero or nothing and makes `ok` false for
/// good, so a whole record can be read first and checked once.
class ByteReader {
public:
    explicit ByteReader(ByteView data, ByteOrder order = ByteOrder::Little) : data_(data), order_(order) {}

    bool ok() const { return ok_; }
    void fail() { ok_ = false; }
    size_t position() const { return position_; }
    size_t remaining() const { return ok_ ? data_.size() - position_ : 0; }
    bool atEnd() const { return remaining() == 0; }

    ByteReader& seek(size_t position);
    ByteReader& skip(size_t count) {
        bytes(count);
        return *this;
    }

    uint8_t u8() { return number<uint8_t>(); }
    uint16_t u16() { return number<uint16_t>(); }
    uint32_t u32() { return number<uint32_t>(); }
    uint64_t u64() { return number<uint64_t>(); }
    int8_t i8() { return u8(); }
    int16_t i16() { return u16(); }
    int32_t i32() { return u32(); }
    double f64() { return std::bit_cast<double>(u64()); }

    /// x, y and left, top, right, bottom, each of 16 or 32 bits.
    Point point16() { return {i16(), i16()}; }
    Point point32() { return {i32(), i32()}; }
    Rect rect16() { return {i16(), i16(), i16(), i16()}; }
    Rect rect32() { return {i32(), i32(), i32(), i32()}; }

    ByteView bytes(size_t count) {
        if (count > remaining()) ok_ = false;
        if (!ok_) return {};
        position_ += count;
        return data_.subspan(position_ - count, count);
    }
    ByteView rest() { return bytes(remaining()); }

    /// A text and its NUL; fails when there is no NUL.
    std::string_view text();
    /// A field of `size` bytes that holds a text up to its first NUL.
    std::string_view fixedText(size_t size) { return textBeforeNul(bytes(size)); }

private:
    template <typename T>
    T number() {
        const ByteView field = bytes(sizeof(T));
        if (field.empty()) return 0;
        T value = 0;
        for (size_t i = 0; i < sizeof(T); ++i) {
            value |= T(field[order_ == ByteOrder::Little ? i : sizeof(T) - 1 - i]) << 8 * i;
        }
        return value;
    }

    ByteView data_;
    size_t position_ = 0;
    ByteOrder order_;
    bool ok_ = true;
};

/// Writes little-endian fields one after another; the calls chain. By default it fills a buffer of its
/// own, which grows. Made over a span it changes those bytes in place, and a field that does not fit is
/// not written and makes `ok` false for good.
class ByteWriter {
public:
    ByteWriter() = default;
    explicit ByteWriter(ByteSpan target) : target_(target), inPlace_(true) {}

    bool ok() const { return ok_; }
    size_t position() const { return position_; }
    size_t size() const { return view().size(); }
    ByteView view() const { return inPlace_ ? ByteView(target_) : ByteView(own_); }
    /// Gives up the writer's own buffer.
    Bytes take();
    /// Room in its own buffer for `count` more bytes, so that writing them moves nothing.
    ByteWriter& reserve(size_t count);

    /// Goes to a place in or at the end of the bytes, to write over what is there.
    ByteWriter& seek(size_t position);

    ByteWriter& u8(uint8_t value) { return number(value, 1); }
    ByteWriter& u16(uint16_t value) { return number(value, 2); }
    ByteWriter& u32(uint32_t value) { return number(value, 4); }
    ByteWriter& u64(uint64_t value) { return number(value, 8); }
    ByteWriter& i8(int8_t value) { return u8(value); }
    ByteWriter& i16(int16_t value) { return u16(value); }
    ByteWriter& i32(int32_t value) { return u32(value); }
    ByteWriter& f64(double value) { return u64(std::bit_cast<uint64_t>(value)); }

    ByteWriter& point16(Point p) { return i16(p.x).i16(p.y); }
    ByteWriter& point32(Point p) { return i32(p.x).i32(p.y); }
    ByteWriter& rect16(const Rect& r) { return point16(r.topLeft()).point16(r.bottomRight()); }
    ByteWriter& rect32(const Rect& r) { return point32(r.topLeft()).point32(r.bottomRight()); }

    /// `data` must not lie in the writer's own buffer.
    ByteWriter& bytes(ByteView data);
    ByteWriter& zeros(size_t count);
    /// Zeros up to the next multiple of `multiple`.
    ByteWriter& padTo(size_t multiple) { return zeros((multiple - position_ % multiple) % multiple); }
    /// The text and a NUL.
    ByteWriter& text(std::string_view text) { return bytes(asBytes(text)).u8(0); }
    /// A field of `size` bytes: as much of the text as leaves room for a NUL, then zeros.
    ByteWriter& fixedText(std::string_view text, size_t size);

private:
    ByteSpan claim(size_t count);
    ByteWriter& number(uint64_t value, size_t size);

    Bytes own_;
    ByteSpan target_;
    size_t position_ = 0;
    bool inPlace_ = false;
    bool ok_ = true;
};

/// For single fields: `readAt(header, kCountOffset).u16()`, `writeAt(header, kCountOffset).u16(count)`.
inline ByteReader readAt(ByteView data, size_t offset) { return ByteReader(data).seek(offset); }
inline ByteWriter writeAt(ByteSpan data, size_t offset) {
    ByteWriter out(data);
    out.seek(offset);
    return out;
}

}  // namespace loom
