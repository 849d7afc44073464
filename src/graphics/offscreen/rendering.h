#pragma once

// A picture's bitmap, decoded and scaled once so that drawing it is only a copy.

#include <functional>
#include <optional>

#include "graphics/dib/dib.h"
#include "graphics/shapes/graphic_style.h"
#include "platform/drawing/bitmap.h"
#include "platform/drawing/dc_handle.h"

namespace loom {

struct BitmapRendering {
    /// As large as `destination`. For a DIB of two colours it is monochrome and holds the DIB's bits.
    Bitmap image;
    /// Monochrome, and white where the image is opaque; none when all of it is.
    Bitmap mask;
    DrawMode mode = DrawMode::Opaque;
    Color fillColor = kBlack;       ///< For the 1 bits of a monochrome image.
    Color fillBackground = kWhite;  ///< For its 0 bits.
    Rect destination;

    size_t byteCount() const { return image.byteCount() + mask.byteCount(); }
};

/// Renders the part `source` of a DIB for a style's mode and fill colours. `mask` may be null; it is used
/// when matted, and for a colour image when transparent. A two-colour image that is transparent or erases
/// is see-through where its colour table is white. Nothing when a DIB is unusable or a rectangle empty.
std::optional<BitmapRendering> pigBitmapRender(const DibView& image, const DibView* mask,
                                               const GraphicStyle& style, const Rect& source,
                                               const Rect& destination);

/// Gives the part of a rectangle that is to be drawn, or nothing when none is.
using PigClipHook = std::function<std::optional<Rect>(const Rect&)>;

/// Draws a rendering at its destination, in its mode; all of it when there is no hook.
void pigBitmapBlitCached(Dc dc, const BitmapRendering& rendering, const PigClipHook& clip = {});

}  // namespace loom
