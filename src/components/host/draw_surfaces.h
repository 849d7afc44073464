#pragma once

// What the host's services read from plug-ins' drawing contexts, and rectangles and colours as plug-ins take
// them.

#include <courseloom/plugin.h>
#include <optional>

#include "graphics/dib/dib.h"
#include "platform/base/color.h"
#include "platform/base/geometry.h"
#include "platform/drawing/dc.h"

namespace loom {

/// The drawing context of a surface over a window or a drawing context; none for other surfaces.
inline Dc kovSurfaceDc(const KovGraphicsSurface& surface) {
    const bool hasDc = surface.kind == KOV_SURFACE_WINDOW || surface.kind == KOV_SURFACE_DC;
    return hasDc ? Dc(uint32_t(surface.context)) : Dc();
}

/// The colours of a plug-in's DIB that its pixels can name: those of its depth, or fewer when its header says
/// that it uses fewer. A header that claims more than its pixels can name is not read beyond them.
inline size_t kovDibColorCount(const KovBitmapInfo& header) {
    return dibColorCount(DibHeader{.bitCount = header.bitCount, .colorsUsed = header.colorsUsed});
}

/// A copy of a plug-in's DIB: its header, the colours of up to 8 bits or the three channel masks of bit-field
/// compression, and its rows, or as many bytes of coded rows as its image size says. None for a header that
/// is not one of a DIB, or coded rows without an image size.
std::optional<Dib> kovDibOf(const KovBitmapInfo* header, const void* bits);

/// Rectangles of these interfaces are top, left, bottom, right.
/// Whether a plug-in's rectangle has a width and a height that the program can count, either way round.
inline bool kovRectFits(const KovRect& rect) {
    const auto fits = [](int64_t extent) { return extent >= INT32_MIN && extent <= INT32_MAX; };
    return fits(int64_t(rect.right) - rect.left) && fits(int64_t(rect.bottom) - rect.top);
}
inline Rect kovRectToRect(const KovRect& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }
inline KovRect kovRectOf(const Rect& rect) { return {rect.top, rect.left, rect.bottom, rect.right}; }

/// A colour as a sprite is told it: red, green and blue bytes, then 1, the mark that it is given.
inline uint32_t kovGivenColor(Color color) {
    constexpr uint32_t kColorGiven = 0x01000000;
    return uint32_t(color.red()) | uint32_t(color.green()) << 8 | uint32_t(color.blue()) << 16 | kColorGiven;
}

}  // namespace loom
