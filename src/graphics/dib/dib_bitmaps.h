#pragma once

// Drawing DIBs, and turning them into bitmaps and back. Coded DIBs are decoded on the way, and the pixels
// that they skip have colour 0. Rectangles in a DIB count from its top-left corner.

#include "graphics/dib/dib.h"
#include "platform/drawing/bitmap.h"
#include "platform/drawing/dc_handle.h"
#include "platform/drawing/raster_op.h"

namespace loom {

/// Stretches what the image has of `source` over the whole of `destination`, by the context's stretch
/// mode. False when the DIB has no bits, or is unusable and the destination is visible.
bool dibStretchDraw(Dc dc, const DibView& dib, const Rect& source, const Rect& destination,
                    RasterOp op = RasterOp::SourceCopy);

/// A colour bitmap; none when the DIB is unusable or has nothing of the area.
Bitmap dibToBitmap(const DibView& dib);
Bitmap dibToBitmap(const DibView& dib, const Rect& area);
/// The pixels of uncompressed bits of a format, for as long as both live.
DibPixels dibPixelsOf(const DibFormat& format, ByteView bits);

/// A monochrome bitmap in which white pixels are 1 and all others 0, or the other way round.
Bitmap dibToMonoBitmap(const DibView& dib, bool invert = false);
/// A monochrome bitmap in which the pixels of one colour are 0 and all others 1.
Bitmap dibToMaskBitmap(const DibView& dib, Color transparent);

/// An uncompressed DIB of 1, 4, 8 or 24 bits, whichever first holds `bitCount`; 0 is the bitmap's own depth.
/// 4 and 8 bits take the nearest colours of `palette`, or of the standard one. Nothing without a bitmap.
std::optional<Dib> dibFromBitmap(const Bitmap& bitmap, int bitCount = 0, const Palette& palette = {});
/// A DIB of 1 or 32 bits of the bitmap that a context draws on.
std::optional<Dib> dibFromDCBitmap(Dc dc);

}  // namespace loom
