/*
 * Makes 1-bit masks from an image and one transparent colour, and scales them. The colour key
 * comes first: a monochrome bitmap in which pixels of that colour are 0. The inverse mask is that
 * key itself, while a matte starts all opaque and takes from the key just the transparent pixels
 * that a flood from the border reaches. Both go through `maskOf`, which turns a bitmap into a DIB
 * and picks its colour table.
 */
#include "graphics/dib/dib_masks.h"

#include "graphics/dib/dib_bitmaps.h"
#include "graphics/dib/run_length.h"
#include "platform/drawing/blit.h"

namespace loom {
namespace {

constexpr Pixel kTransparentPixel = kBlackPixel;
constexpr int kSmallestHalvedSide = 8;

Bitmap colorKeyOf(const DibView& image, Color transparent) {
    return dibToMaskBitmap(image, image.header.bitCount > 8 ? kWhite : transparent);
}

/// Makes transparent in `matte` what is so in `key` and connected to the border; false when nothing is.
bool floodFromBorder(const Bitmap& key, const Bitmap& matte) {
    // Pixels already made transparent whose four neighbours are still to be tried.
    std::vector<Point> reached;
    const auto spreadTo = [&](Point at) {
        if (!key.bounds().contains(at) || key.row(at.y)[at.x] != kTransparentPixel) return;
        // The exchange marks the pixel and tells whether it was marked before, so a pixel is
        // pushed at most once and the flood ends.
        if (std::exchange(matte.row(at.y)[at.x], kTransparentPixel) != kTransparentPixel)
            reached.push_back(at);
    };
    for (int x = 0; x < key.width(); ++x) {
        for (const int y : {0, key.height() - 1}) spreadTo({x, y});
    }
    for (int y = 0; y < key.height(); ++y) {
        for (const int x : {0, key.width() - 1}) spreadTo({x, y});
    }
    if (reached.empty()) return false;
    while (!reached.empty()) {
        const Point at = reached.back();
        reached.pop_back();
        for (const Point step : {Point{0, -1}, {0, 1}, {-1, 0}, {1, 0}}) spreadTo(at + step);
    }
    return true;
}

std::optional<Dib> maskOf(const Bitmap& bitmap, MaskColors colors) {
    std::optional<Dib> mask = dibFromBitmap(bitmap);
    if (mask && colors == MaskColors::OpaqueBlack) mask->colors = {kWhite, kBlack};
    return mask;
}

/// Opaque where the image is not of that colour or its colour is not connected to the border; `reached` tells
/// whether any of it is.
Result<Dib> matteOf(const DibView& image, Color transparent, MaskColors colors, bool& reached) {
    const Bitmap key = colorKeyOf(image, transparent);
    const Bitmap matte(key.size(), BitmapKind::Mono);
    if (!matte) return Error::OutOfMemory;
    matte.fill(kWhite);
    reached = floodFromBorder(key, matte);
    std::optional<Dib> mask = maskOf(matte, colors);
    if (!mask) return Error::OutOfMemory;
    return std::move(*mask);
}

}  // namespace

Result<Dib> dibMakeInverseMask(const DibView& image, Color transparent, MaskColors colors) {
    std::optional<Dib> mask = maskOf(colorKeyOf(image, transparent), colors);
    if (!mask) return Error::OutOfMemory;
    return std::move(*mask);
}

Result<std::optional<Dib>> dibMakeMask(const DibView& image, Color transparent, MaskColors colors) {
    bool reached = false;
    Result<Dib> matte = matteOf(image, transparent, colors, reached);
    if (!matte) return matte.error();
    if (!reached) return std::optional<Dib>();
    return std::optional(std::move(*matte));
}

Result<Dib> dibMakeWholeMask(const DibView& image, Color transparent, MaskColors colors) {
    bool reached = false;
    return matteOf(image, transparent, colors, reached);
}

Result<ScaledMask> dibScaleMasked(const DibView& mask, Size size) {
    const Size half{size.width / 2, size.height / 2};
    // Halving rounds down: 16 pixels become 8 and are halved, but 15 would become 7, so the mask
    // is kept whole and its rectangle has the full size.
    if (half.width < kSmallestHalvedSide || half.height < kSmallestHalvedSide)
        return ScaledMask{dibCompressMask(dibCopy(mask)), Rect::at({}, size)};

    // Under `OpaqueBlack` colours a 1 is black, and read by colour it would turn into 0, so the
    // mask's own table is set aside first.
    const Bitmap full = dibToMonoBitmap(dibAsBlackAndWhite(mask));
    if (!full) return Error::OutOfMemory;
    const Bitmap part = full.copyOf(Rect::at({}, size).intersected(full.bounds()));
    std::optional<Dib> halved = dibFromBitmap(scaledBitmap(part, half, StretchMode::KeepWhite));
    if (!halved) return Error::OutOfMemory;
    return ScaledMask{dibCompressMask(std::move(*halved)), Rect::at({}, half)};
}

}  // namespace loom
