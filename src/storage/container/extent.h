#pragma once

#include <compare>
#include <cstdint>

namespace loom {

/// Files hold offsets in 32 bits; sums of them are taken in 64.
using FileOffset = int64_t;
inline constexpr FileOffset kMaxContainerSize = 0x7FFFFFFF;

/// A run of bytes in a file.
struct Extent {
    FileOffset offset = 0;
    FileOffset length = 0;

    constexpr FileOffset end() const { return offset + length; }
    constexpr bool empty() const { return length == 0; }
    constexpr bool endsBy(FileOffset limit) const { return offset >= 0 && length >= 0 && end() <= limit; }
    friend constexpr auto operator<=>(const Extent&, const Extent&) = default;
};

}  // namespace loom
