#pragma once

// Converts stored fields between this program's byte order and the other platform's, in place.

#include <functional>
#include <initializer_list>

#include "platform/base/bytes.h"
#include "platform/base/error.h"

namespace loom {

enum class SwapDirection : uint8_t { ToForeign, ToNative };

/// Converts fields one after another; the calls chain. A field that does not fit is left alone and makes
/// `ok` false for good, so a whole record can be converted first and checked once.
class Swapper {
public:
    Swapper(ByteSpan data, SwapDirection direction) : data_(data), direction_(direction) {}

    bool ok() const { return ok_; }
    /// `DamagedFile` unless `ok`.
    Error error() const { return ok_ ? Error::None : Error::DamagedFile; }
    void fail() { ok_ = false; }
    SwapDirection direction() const { return direction_; }
    ByteSpan data() const { return data_; }
    size_t position() const { return position_; }
    size_t remaining() const { return ok_ ? data_.size() - position_ : 0; }

    Swapper& seek(size_t position);
    Swapper& skip(size_t count);
    /// Passes over `count` bytes and returns them as they are.
    ByteSpan take(size_t count);

    /// Each converts one field and returns its value, whichever the direction.
    uint16_t u16();
    uint32_t u32();

    Swapper& shorts(size_t count = 1) { return reverse(2, count); }
    Swapper& longs(size_t count = 1) { return reverse(4, count); }
    Swapper& real() { return reverse(8, 1); }
    /// As many whole values as remain.
    Swapper& allShorts() { return shorts(remaining() / 2); }
    Swapper& allLongs() { return longs(remaining() / 4); }

    /// A word of 16 or 32 bits, made of fields of these widths, the lowest first. The other platform
    /// lays them out from the top down.
    Swapper& bitFields(std::initializer_list<int> widths);

private:
    Swapper& reverse(size_t width, size_t count);
    ByteOrder orderAfterwards() const;

    ByteSpan data_;
    SwapDirection direction_;
    size_t position_ = 0;
    bool ok_ = true;
};

using TagItemSwapper = std::function<Error(uint16_t tag, Swapper& item)>;

/// Converts the tags and lengths of the tag list at the swapper's position, and each item's data through
/// `swapItem`, if given. `DamagedFile` when the list or an item's fields run past their end.
Error swapTaggedList(Swapper& list, const TagItemSwapper& swapItem = {});

}  // namespace loom
