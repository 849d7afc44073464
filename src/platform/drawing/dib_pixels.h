#pragma once

// Between bitmaps and the pixel rows of device-independent bitmaps (DIBs).

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/base/bytes.h"
#include "platform/drawing/bitmap.h"

namespace loom {

/// The bytes of one row: rows are padded to a multiple of 4.
constexpr size_t dibRowSize(int width, int bitCount) {
    return (static_cast<size_t>(width) * static_cast<size_t>(bitCount) + 31) / 32 * 4;
}

constexpr bool isDibDepth(int bitCount) {
    return bitCount == 1 || bitCount == 2 || bitCount == 4 ||
           (bitCount > 0 && bitCount <= 32 && bitCount % 8 == 0);
}

/// Uncompressed rows and what is needed to read them.
struct DibPixels {
    Size size{};
    int bitCount = 0;  ///< 1, 2, 4, 8, 16, 24 or 32
    bool topDown = false;
    /// For up to 8 bits; an index beyond the table is black.
    std::span<const Color> colors{};
    /// The red, green and blue bits of a 16-bit or 32-bit pixel; all 0 for 5-5-5 and 8-8-8.
    std::array<uint32_t, 3> channelMasks{};
    ByteView rows{};
};

/// A colour bitmap of an area, counted from the top-left corner. None when the area does not lie
/// inside the image, the depth is unknown or there are too few bytes.
Bitmap bitmapFromDibPixels(const DibPixels& dib, const Rect& area);

/// Appends the bottom-up rows of 24 or 32 bits, each byte written once.
void dibAppendDirectRows(ByteWriter& out, const Bitmap& bitmap, int bitCount);

/// Bottom-up rows of 1, 4, 8, 24 or 32 bits. Up to 8 bits, each pixel takes the nearest of `colors`.
Bytes dibRowsFromBitmap(const Bitmap& bitmap, int bitCount, std::span<const Color> colors = {});

}  // namespace loom
