#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

#include "platform/base/bytes.h"
#include "platform/drawing/bitmap.h"

namespace loom {

enum class ImageFormat : uint8_t { Png, Jpeg, Bmp };

/// The bytes of an image file; empty without a bitmap.
Bytes encodeImage(const Bitmap& bitmap, ImageFormat format = ImageFormat::Png);

/// The most pixels that a picture read from a file may have, so that one file cannot take all memory.
inline constexpr int64_t kLargestPicturePixels = 128 * 1024 * 1024 / int64_t(sizeof(uint32_t));
/// The longest side of a picture that a display can place: it keeps an object's edges in 16 bits.
inline constexpr int kLongestPictureSide = UINT16_MAX;

/// A rectangle of the size at the corner, moved the least that keeps its edges within a display's 16-bit
/// coordinates, which a size no longer than `kLongestPictureSide` on a side always fits.
constexpr Rect rectWithinCoordinates(Point corner, Size size) {
    const auto within = [](int start, int length) {
        return std::clamp(start, INT16_MIN, INT16_MAX - length);
    };
    return Rect::at({within(corner.x, size.width), within(corner.y, size.height)}, size);
}

/// Whether the bytes are an image of a format that is read here, too large to be read for its size.
bool imageTooLarge(ByteView bytes);

/// Reads a PNG, JPEG, GIF or BMP file's bytes, into a `BitmapKind::Alpha` bitmap when the image has
/// transparency. None when they are no such image.
Bitmap decodeImage(ByteView bytes);

/// The formats that the viewer service reads: those of `decodeImage`, and TIFF and WebP.
enum class ViewerImageFormat : uint8_t { Png, Jpeg, Gif, Bmp, Tiff, Webp };

struct DecodedImage {
    ViewerImageFormat format = ViewerImageFormat::Png;
    Bitmap bitmap;
};

/// Tells the format by the bytes, not by a name. None when they are no image of those formats.
std::optional<DecodedImage> decodeViewerImage(ByteView bytes);

struct ImageProbe {
    ViewerImageFormat format = ViewerImageFormat::Png;
    Size size;
};

/// The format and size of such an image from its header, without decoding its pixels where the header
/// tells the size. None when the bytes are no image of those formats.
std::optional<ImageProbe> probeViewerImage(ByteView bytes);

/// The same, once all of the image's data has been decoded, so that what cannot be shown is told now. A
/// JPEG is decoded at an eighth of its size: that reads every bit of its data for a fraction of the work.
std::optional<ImageProbe> checkViewerImage(ByteView bytes);

}  // namespace loom
