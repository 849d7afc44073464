#pragma once

#include "graphics/picture/pig_format.h"
#include "storage/byteorder/swapper.h"

namespace loom {

/// Converts a picture in place between the byte orders, and rebuilds its palette maps for the course's
/// palette. The header's label stays. After an error the picture is partly converted, and of no use.
PigError pigSwapStream(ByteSpan picture, SwapDirection direction);

/// Converts a bitmap record: a packed bitmap, and the header of a second one when one follows it.
Error pigSwapBitmapRecord(Swapper& bitmap);

}  // namespace loom
