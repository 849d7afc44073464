#pragma once

// Copying pixels. A monochrome source gives the destination's text colour for 0 bits and its
// background colour for 1 bits. On a monochrome destination, the pixels of a colour source that have
// the source's background colour (white for a bare bitmap) become 1 and all others 0.
// What lies outside the source is not drawn. Source and destination may overlap.

#include <functional>
#include <memory>

#include "platform/drawing/dc.h"

namespace loom {

/// Copies to the rectangle `to` from the area of the same size at `from`.
void blit(Dc dc, const Rect& to, Dc source, Point from, RasterOp op = RasterOp::SourceCopy);
void blit(Dc dc, const Rect& to, const Bitmap& source, Point from, RasterOp op = RasterOp::SourceCopy);
/// A whole bitmap with its top-left corner at a point.
void drawBitmap(Dc dc, Point at, const Bitmap& source, RasterOp op = RasterOp::SourceCopy);

/// Scales by the destination's stretch mode. A rectangle whose edges are exchanged mirrors the image.
void stretchBlit(Dc dc, const Rect& to, Dc source, const Rect& from, RasterOp op = RasterOp::SourceCopy);
void stretchBlit(Dc dc, const Rect& to, const Bitmap& source, const Rect& from,
                 RasterOp op = RasterOp::SourceCopy);

/// Where `writePixels` lets pixels be written: `part` of the rectangle, relative to its top-left corner, and
/// the image's pixel at that corner of the part, whose rows lie `stride` pixels apart.
using PixelWriter = std::function<void(const Rect& part, Pixel* first, int stride)>;

/// Has opaque colour pixels written straight into what the context draws on, as a copy of a bitmap to the
/// rectangle would put them, once for each part of it that may be drawn on. False, with nothing written,
/// where the context cannot be written so: it scales, records, or draws in monochrome.
bool writePixels(Dc dc, const Rect& to, const PixelWriter& write);

/// A writer that writes the same pixels each time, for as long as it lives.
using LatePixels = std::shared_ptr<const PixelWriter>;

/// As `writePixels`, but a window's context may keep the writer and call it only when the pixels are
/// needed: straight into what the screen shows when the window is painted there, and into the window's
/// image before anything reads that part or draws over it. Any later drawing on the same part lets it go.
bool writePixelsLater(Dc dc, const Rect& to, LatePixels pixels);

/// Combines the context's brush with a rectangle, by an operation that needs no source.
void patternBlit(Dc dc, const Rect& rect, RasterOp op);

inline constexpr int kOpaque = 255;

/// Lays a bitmap over the destination by its alpha, times `opacity` / 255.
void drawBlended(Dc dc, Point at, const Bitmap& source, int opacity = kOpaque);
/// The same for a part of the bitmap, scaled smoothly.
void drawBlended(Dc dc, const Rect& to, const Bitmap& source, const Rect& from, int opacity = kOpaque);

/// Moves the pixels inside `area`, and gives the part of it that is left to repaint, in device
/// coordinates.
Region scrollPixels(Dc dc, const Rect& area, Point delta);

/// A bitmap of the same kind at another size.
Bitmap scaledBitmap(const Bitmap& source, Size size, StretchMode mode);

}  // namespace loom
