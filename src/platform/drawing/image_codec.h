#pragma once

#include <cstdint>

#include "platform/base/bytes.h"
#include "platform/drawing/bitmap.h"

namespace loom {

enum class ImageFormat : uint8_t { Png, Jpeg, Bmp };

/// The bytes of an image file; empty without a bitmap.
Bytes encodeImage(const Bitmap& bitmap, ImageFormat format = ImageFormat::Png);

/// Reads a PNG, JPEG, GIF or BMP file's bytes, into a `BitmapKind::Alpha` bitmap when the image has
/// transparency. None when they are no such image.
Bitmap decodeImage(ByteView bytes);

}  // namespace loom
