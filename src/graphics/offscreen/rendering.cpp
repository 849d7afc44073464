/*
 * Prepares a DIB for repeated drawing, then draws the result with raster operations.
 * `pigBitmapRender` converts, crops and scales the image, and its mask when the mode calls for
 * one, to the destination's size. `pigBitmapBlitCached` then only copies: it whitens the opaque
 * area through the mask and combines the image with it.
 */
#include "graphics/offscreen/rendering.h"

#include "graphics/dib/dib_bitmaps.h"
#include "platform/drawing/blit.h"

namespace loom {
namespace {

// A source that misses the bitmap gives no bitmap, which makes `pigBitmapRender` give up. Image
// and mask both pass through here with the same rectangles.
Bitmap renderPart(const Bitmap& whole, const Rect& source, Size size) {
    const Rect area = source.intersected(whole.bounds());
    if (area.empty()) return {};
    const Bitmap part = area == whole.bounds() ? whole : whole.copyOf(area);
    if (part.size() == size) return part;
    return scaledBitmap(part, size, part.isMono() ? StretchMode::KeepWhite : StretchMode::Sample);
}

Bitmap bitsOf(const DibView& dib) { return dibToMonoBitmap(dibAsBlackAndWhite(dib)); }

bool hasWhite(const DibView& dib) { return std::ranges::count(dib.colors, kWhite) > 0; }

/// The image's mask at full size: nothing when it is to have none, and no bitmap when that cannot be made.
std::optional<Bitmap> maskFor(const DibView& image, bool isMono, const DibView* mask, DrawMode mode) {
    // In these two modes a two-colour image takes its mask from its own colour table, and a mask
    // that was passed in is ignored. Without white in the table there is no see-through part and
    // so no mask.
    if (isMono && (mode == DrawMode::Transparent || mode == DrawMode::Erase)) {
        if (hasWhite(image)) return dibToMaskBitmap(image, kWhite);
    } else if (mask && (mode == DrawMode::Matted || mode == DrawMode::Transparent)) {
        return bitsOf(*mask);
    }
    return std::nullopt;
}

// Inverse never has a mask: a black source pixel inverts the target and a white one keeps it.
// Merging for Erase turns the target white under black pixels and keeps it under white ones; only
// colour images get that far, as monochrome ones are erased earlier.
RasterOp imageOperationFor(const BitmapRendering& rendering) {
    if (rendering.mode == DrawMode::Inverse) return RasterOp::SourceXnor;
    if (rendering.mode == DrawMode::Erase) return RasterOp::MergePaint;
    return rendering.mask ? RasterOp::SourceAnd : RasterOp::SourceCopy;
}

}  // namespace

std::optional<BitmapRendering> pigBitmapRender(const DibView& image, const DibView* mask,
                                               const GraphicStyle& style, const Rect& source,
                                               const Rect& destination) {
    if (destination.empty()) return std::nullopt;
    // As when drawn directly, any bitmap of two colours is monochrome, whatever its depth.
    const bool isMono = dibHasTwoColors(image.header);
    BitmapRendering rendering{
        .image = renderPart(isMono ? bitsOf(image) : dibToBitmap(image), source, destination.size()),
        .mode = style.mode,
        .fillColor = style.fillColor,
        .fillBackground = style.fillBackground,
        .destination = destination};
    if (!rendering.image) return std::nullopt;
    if (const std::optional<Bitmap> whole = maskFor(image, isMono, mask, style.mode)) {
        rendering.mask = renderPart(*whole, source, destination.size());
        if (!rendering.mask) return std::nullopt;
    }
    return rendering;
}

void pigBitmapBlitCached(Dc dc, const BitmapRendering& rendering, const PigClipHook& clip) {
    const std::optional<Rect> area = clip ? clip(rendering.destination) : rendering.destination;
    if (!area) return;
    const DcSaver saved(dc);
    const auto copy = [&](const Bitmap& bitmap, RasterOp op, Color zeros, Color ones) {
        setTextColor(dc, zeros.paletteRelative());
        setBackgroundColor(dc, ones.paletteRelative());
        // The offset keeps a clipped copy in register: for a destination at (100,50) and a clipped
        // area at (110,70), the bitmap is read from (10,20).
        blit(dc, *area, bitmap, area->topLeft() - rendering.destination.topLeft(), op);
    };
    const auto whiten = [&](const Bitmap& where) { copy(where, RasterOp::SourcePaint, kBlack, kWhite); };

    if (rendering.mode == DrawMode::Erase && rendering.image.isMono())
        return whiten(rendering.mask ? rendering.mask : rendering.image);
    // White must be laid down first: the AND that follows then yields the image's own colours
    // there, while elsewhere white image pixels leave the target as it was.
    if (rendering.mask) whiten(rendering.mask);
    copy(rendering.image, imageOperationFor(rendering), rendering.fillBackground, rendering.fillColor);
}

}  // namespace loom
