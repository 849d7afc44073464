/*
 * Converts DIBs to bitmaps and back, and draws DIBs into a context. Pixels are read through
 * `dibToBitmap`, which expands run-length coded rows first and cuts the requested area to the
 * image. Drawing at the image's own size goes through it band by band, other drawing in one piece.
 * In the other direction `dibOfDepth` builds the colour table first, then the rows that refer to
 * it, and last the header that counts both.
 */
#include "graphics/dib/dib_bitmaps.h"

#include "graphics/dib/run_length.h"
#include "platform/drawing/blit.h"
#include "platform/drawing/dc.h"

namespace loom {
namespace {

/// A monochrome bitmap with `match` where the DIB has a colour and the opposite elsewhere.
Bitmap markColor(const DibView& dib, Color color, Pixel match) {
    const Bitmap image = dibToBitmap(dib);
    Bitmap marks(image.size(), BitmapKind::Mono);
    if (!marks) return {};
    const Pixel other = match == kWhitePixel ? kBlackPixel : kWhitePixel;
    // Only an exact match counts; a colour that is merely close gets the opposite mark.
    std::ranges::transform(image.pixels(), marks.pixels().begin(),
                           [&](Pixel pixel) { return pixel == pixelOf(color) ? match : other; });
    return marks;
}

std::vector<Color> colorTableFor(int bitCount, const Palette& palette) {
    if (bitCount > 8) return {};
    // One bit has a fixed table, whatever palette is given.
    if (bitCount == 1) return {kBlack, kWhite};
    const Palette source = palette ? palette : Palette::standard();
    const size_t count = size_t{1} << bitCount;
    // Of a palette that is too long both ends are kept, since the standard colours lie there.
    const size_t dropped = source.size() > count ? source.size() - count : 0;
    std::vector<Color> colors(count);
    // For 4 bits and a palette of 256, 240 entries are dropped: 0 to 7 come from 0 to 7, and 8 to
    // 15 from 248 to 255.
    for (size_t i = 0; i < count; ++i) colors[i] = source.colorAt(i < count / 2 ? i : i + dropped);
    return colors;
}

std::optional<Dib> dibOfDepth(const Bitmap& bitmap, uint16_t bitCount, const Palette& palette) {
    if (!bitmap) return std::nullopt;
    Dib dib;
    dib.colors = colorTableFor(bitCount, palette);
    dib.bits = dibRowsFromBitmap(bitmap, bitCount, dib.colors);
    // The height is positive, which in a DIB means that the rows run from the bottom.
    dib.header = {.width = bitmap.width(),
                  .height = bitmap.height(),
                  .bitCount = bitCount,
                  .imageSize = uint32_t(dib.bits.size()),
                  .colorsUsed = uint32_t(dib.colors.size()),
                  .colorsImportant = uint32_t(dib.colors.size())};
    return dib;
}

/// An image that is drawn at its size is turned into pixels and drawn a band of rows at a time, which
/// stays in the cache between the two.
constexpr size_t kBandBytes = size_t{64} << 10;

bool drawsAsItIs(Dc dc, const DibView& dib, const Rect& source, const Rect& destination) {
    // Coded images are kept out because every band would expand the whole image again. The source
    // must lie inside the image, since `dibToBitmap` would cut a band that sticks out and it would
    // then be stretched. Mirrored rectangles and scaling mappings need real stretching.
    return !dib.header.isRunLengthCoded() && !source.empty() && source.size() == destination.size() &&
           source == source.normalized() && destination == destination.normalized() &&
           dib.header.bounds().contains(source) && !dcAttributes(dc).mapping.scales();
}

bool drawInBands(Dc dc, const DibView& dib, const Rect& source, const Rect& destination, RasterOp op) {
    // With 4-byte pixels a row of 1000 takes 4000 bytes, so a band has 16 rows. At least one row
    // is needed, or the loop would never advance for a very wide image. The division relies on the
    // source not being empty, which `drawsAsItIs` has checked.
    const int rows = int(std::max<size_t>(1, kBandBytes / (size_t(source.width()) * sizeof(Pixel))));
    for (int top = 0; top < source.height(); top += rows) {
        const Size band{source.width(), std::min(rows, source.height() - top)};
        const Rect to = Rect::at(destination.topLeft() + Point{0, top}, band);
        // Bands that cannot be seen are not even decoded.
        if (!isRectVisible(dc, to)) continue;
        const Bitmap part = dibToBitmap(dib, Rect::at(source.topLeft() + Point{0, top}, band));
        // The bands above may already be drawn when this fails.
        if (!part) return false;
        stretchBlit(dc, to, part, part.bounds(), op);
    }
    return true;
}

}  // namespace

Bitmap dibToBitmap(const DibView& dib, const Rect& area) {
    const DibHeader& header = dib.header;
    if (header.isRunLengthCoded()) {
        const std::optional<Dib> plain = dibDecompress(dib);
        return plain ? dibToBitmap(*plain, area) : Bitmap();
    }
    return bitmapFromDibPixels(dibPixelsOf(dib, dib.bits), area.intersected(header.bounds()));
}

DibPixels dibPixelsOf(const DibFormat& format, ByteView bits) {
    const DibHeader& header = format.header;
    // The size is always positive, so the direction of the rows goes along as a flag of its own.
    // The result refers to the caller's bits, which must outlive it.
    DibPixels pixels{header.pixelSize(), header.bitCount, header.height < 0, format.colors, {}, bits};
    if (header.hasChannelMasks()) pixels.channelMasks = format.channelMasks;
    return pixels;
}

Bitmap dibToBitmap(const DibView& dib) { return dibToBitmap(dib, dib.header.bounds()); }

bool dibStretchDraw(Dc dc, const DibView& dib, const Rect& source, const Rect& destination, RasterOp op) {
    if (dib.bits.empty()) return false;
    // Nothing to see counts as success, without decoding. The rectangle is normalized for this
    // test alone; the drawing below needs its direction for mirroring.
    if (!isRectVisible(dc, destination.normalized())) return true;
    if (drawsAsItIs(dc, dib, source, destination)) return drawInBands(dc, dib, source, destination, op);
    const Bitmap part = dibToBitmap(dib, source);
    if (part) stretchBlit(dc, destination, part, part.bounds(), op);
    return bool(part);
}

Bitmap dibToMonoBitmap(const DibView& dib, bool invert) {
    return markColor(dib, kWhite, invert ? kBlackPixel : kWhitePixel);
}

Bitmap dibToMaskBitmap(const DibView& dib, Color transparent) {
    // Transparent places become black and all others white.
    return markColor(dib, transparent, kBlackPixel);
}

std::optional<Dib> dibFromBitmap(const Bitmap& bitmap, int bitCount, const Palette& palette) {
    // 0 asks for the depth that suits the bitmap's kind.
    if (bitCount == 0) bitCount = bitmap.isMono() ? 1 : kScreenBitsPerPixel;
    for (const uint16_t indexed : {1, 4, 8}) {
        // Depths are rounded up to one that is offered: 3 becomes 4, 5 becomes 8, and anything
        // above 8 becomes 24.
        if (bitCount <= indexed) return dibOfDepth(bitmap, indexed, palette);
    }
    return dibOfDepth(bitmap, 24, palette);
}

std::optional<Dib> dibFromDCBitmap(Dc dc) {
    const Bitmap bitmap = dcBitmap(dc);
    // Goes past the rounding of `dibFromBitmap`, so a colour bitmap keeps the screen's depth.
    return dibOfDepth(bitmap, bitmap.isMono() ? 1 : kScreenBitsPerPixel, {});
}

}  // namespace loom
