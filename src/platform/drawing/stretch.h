#pragma once

// Inside this folder only.

#include "platform/drawing/bitmap.h"
#include "platform/drawing/raster_op.h"

namespace loom {

/// A part of a bitmap laid over a rectangle of another size.
struct Stretch {
    Rect from{};  ///< in the source; it may reach beyond the bitmap
    Rect to{};
    bool mirrorX = false;
    bool mirrorY = false;

    /// Normalises two rectangles; exchanged edges in one of them mean a mirror.
    static Stretch between(const Rect& from, const Rect& to);

    bool isPlainCopy() const { return from.size() == to.size() && !mirrorX && !mirrorY; }
};

/// Pixels and the place where they belong.
struct PlacedBitmap {
    Bitmap bitmap;
    Rect place{};
};

/// The part of the stretched image that lies within `wanted` and for which the source has pixels.
PlacedBitmap stretchPixels(const Bitmap& source, const Stretch& stretch, StretchMode mode,
                           const Rect& wanted);

}  // namespace loom
