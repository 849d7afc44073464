#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/base/bytes.h"
#include "platform/base/color.h"
#include "platform/base/geometry.h"

namespace loom {

/// A pixel in memory: 0xAARRGGBB, the colour already multiplied by the alpha.
using Pixel = uint32_t;

inline constexpr Pixel kPixelAlphaBits = 0xFF000000;
inline constexpr Pixel kBlackPixel = 0xFF000000;
inline constexpr Pixel kWhitePixel = 0xFFFFFFFF;

constexpr Pixel pixelOf(Color color) { return kPixelAlphaBits | color.toHex(); }
constexpr Color colorOf(Pixel pixel) { return Color::hex(pixel); }
/// Black or white, whichever is nearer.
constexpr Pixel monoPixelOf(Color color) {
    return color.red() + color.green() + color.blue() > 3 * 255 / 2 ? kWhitePixel : kBlackPixel;
}

enum class BitmapKind : uint8_t {
    Mono,   ///< one bit a pixel, kept as `kBlackPixel` (0) or `kWhitePixel` (1)
    Color,  ///< like the screen; every pixel is opaque
    Alpha,  ///< artwork and decoded images, for `drawBlended`
};

/// A shared reference to a block of pixels, which lives as long as anything refers to it. Copies of
/// a `Bitmap` show the same pixels; `clone` makes new ones.
class Bitmap {
public:
    /// No bitmap.
    Bitmap() = default;
    /// A black bitmap (a clear one for `BitmapKind::Alpha`); none when the size is empty or too large.
    explicit Bitmap(Size size, BitmapKind kind = BitmapKind::Color);

    /// A bitmap whose pixels are left as the memory had them, for a caller who sets every one.
    static Bitmap forOverwrite(Size size, BitmapKind kind = BitmapKind::Color);
    /// A monochrome bitmap from rows of `stride` bytes, top row first, the highest bit leftmost.
    static Bitmap fromBits(Size size, ByteView bits, size_t stride);
    /// A bitmap over pixels that another owner keeps, rows from the top without padding; `pixels` keeps
    /// them alive as long as anything refers to them. None when the size is empty or too large.
    static Bitmap adopt(Size size, BitmapKind kind, std::shared_ptr<Pixel[]> pixels);

    explicit operator bool() const { return pixels_ != nullptr; }
    Size size() const { return size_; }
    int width() const { return size_.width; }
    int height() const { return size_.height; }
    Rect bounds() const { return {0, 0, size_.width, size_.height}; }
    BitmapKind kind() const { return kind_; }
    bool isMono() const { return kind_ == BitmapKind::Mono; }
    /// The memory that the pixels take.
    size_t byteCount() const { return pixels().size_bytes(); }

    /// All rows from the top, without padding.
    std::span<Pixel> pixels() const {
        return {pixels_.get(), static_cast<size_t>(size_.width) * static_cast<size_t>(size_.height)};
    }
    /// The first pixel of a row that lies inside the bitmap.
    Pixel* row(int y) const { return pixels_.get() + ptrdiff_t{y} * size_.width; }
    /// The colour at a point; black outside the bitmap.
    Color colorAt(Point point) const;

    void fill(Color color) const;
    [[nodiscard]] Bitmap clone() const { return copyOf(bounds()); }
    /// A new bitmap of the same kind that shows an area of this one, which may reach beyond it.
    Bitmap copyOf(const Rect& area) const;

    /// Whether both refer to the very same pixels.
    friend bool operator==(const Bitmap& a, const Bitmap& b) { return a.pixels_ == b.pixels_; }

private:
    std::shared_ptr<Pixel[]> pixels_;
    Size size_{};
    BitmapKind kind_ = BitmapKind::Color;
};

}  // namespace loom
