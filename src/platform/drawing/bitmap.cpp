/*
 * Allocates, fills and copies blocks of 32-bit pixels held through shared pointers. Every block
 * enters a `Bitmap` in `adopt`, which checks the size, so a bitmap either has pixels that match
 * its size or has none and measures 0 by 0. Failure is reported by that empty bitmap, on which the
 * loops here run zero times.
 */
#include "platform/drawing/bitmap.h"

#include <algorithm>

namespace loom {
namespace {

/// Sizes come from files, so they are not taken on trust: 512 MB of pixels at most.
constexpr int64_t kMaxPixels = int64_t{1} << 27;

bool fitsInBitmap(Size size) {
    // Widened before multiplying: 65536 by 65536 would overflow an `int`.
    return size.width > 0 && size.height > 0 && int64_t{size.width} * size.height <= kMaxPixels;
}

}  // namespace

Bitmap::Bitmap(Size size, BitmapKind kind) : Bitmap(forOverwrite(size, kind)) {
    if (pixels_) std::ranges::fill(pixels(), kind == BitmapKind::Alpha ? Pixel{0} : kBlackPixel);
}

Bitmap Bitmap::forOverwrite(Size size, BitmapKind kind) {
    if (!fitsInBitmap(size)) return {};
    // Without memory, `nothrow` gives null, which `adopt` turns into no bitmap.
    return adopt(
        size, kind,
        std::shared_ptr<Pixel[]>(new (std::nothrow) Pixel[size_t(size.width) * size_t(size.height)]));
}

Bitmap Bitmap::adopt(Size size, BitmapKind kind, std::shared_ptr<Pixel[]> pixels) {
    if (!fitsInBitmap(size) || !pixels) return {};
    Bitmap bitmap;
    bitmap.pixels_ = std::move(pixels);
    bitmap.size_ = size;
    bitmap.kind_ = kind;
    return bitmap;
}

Bitmap Bitmap::fromBits(Size size, ByteView bits, size_t stride) {
    Bitmap bitmap(size, BitmapKind::Mono);
    const auto width = static_cast<size_t>(bitmap.width());
    // A row of 10 pixels needs a stride of at least 2, as 1 * 8 < 10. Pixel 9 is then bit 0x80 >>
    // 1 of byte 1.
    if (stride * 8 < width || bits.size() < stride * static_cast<size_t>(bitmap.height())) return {};
    for (int y = 0; y < bitmap.height(); ++y) {
        const auto source = bits.subspan(static_cast<size_t>(y) * stride);
        Pixel* out = bitmap.row(y);
        for (size_t x = 0; x < width; ++x)
            out[x] = (source[x / 8] & (0x80 >> x % 8)) != 0 ? kWhitePixel : kBlackPixel;
    }
    return bitmap;
}

Color Bitmap::colorAt(Point point) const {
    return bounds().contains(point) ? colorOf(row(point.y)[point.x]) : kBlack;
}

void Bitmap::fill(Color color) const {
    std::fill_n(pixels().data(), pixels().size(), isMono() ? monoPixelOf(color) : pixelOf(color));
}

Bitmap Bitmap::copyOf(const Rect& area) const {
    Bitmap copy(area.size(), kind_);
    const Rect part = area.intersected(bounds());
    if (!copy || part.empty()) return copy;
    // For an area starting at column -2, column 0 of this bitmap lands in column 2 of the copy;
    // the columns before it stay as the constructor filled them.
    for (int y = part.top; y < part.bottom; ++y)
        std::copy_n(row(y) + part.left, part.width(), copy.row(y - area.top) + (part.left - area.left));
    return copy;
}

}  // namespace loom
