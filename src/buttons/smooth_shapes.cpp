/*
 * Paints a filled rounded rectangle with smooth edges and a vertical shade. fillSmoothBox gives
 * paintShape a distance function; paintShape asks it about the centre of each visible pixel, turns
 * the answer into coverage and blends the finished alpha bitmap onto the context.
 */
#include "buttons/smooth_shapes.h"

#include <cmath>

#include "platform/drawing/blit.h"

namespace loom {
namespace {

constexpr double kHalf = 0.5;

/// `distance` is how far a point of the rectangle lies outside the shape; inside it is negative.
template <typename Distance>
void paintShape(Dc dc, const Rect& rect, Color top, Color bottom, Distance distance) {
    const Rect visible = rect.intersected(clipBounds(dc));
    const Bitmap image(visible.size(), BitmapKind::Alpha);
    if (!image) return;
    for (int y = visible.top; y < visible.bottom; ++y) {
        const Color color = mixColors(top, bottom, (y - rect.top) * 100 / rect.height());
        Pixel* out = image.row(y - visible.top);
        for (int x = visible.left; x < visible.right; ++x) {
            // The edge ramp is one pixel wide: a centre 0.25 outside gets 0.25 cover, one 0.5 or
            // more inside gets full cover.
            const double cover =
                std::clamp(kHalf - distance(x - rect.left + kHalf, y - rect.top + kHalf), 0.0, 1.0);
            // The colour channels are scaled by the cover as well as the alpha; the added half
            // makes the cast round to the nearest.
            const auto part = [cover](int channel) { return Pixel(channel * cover + kHalf); };
            *out++ =
                part(kOpaque) << 24 | part(color.red()) << 16 | part(color.green()) << 8 | part(color.blue());
        }
    }
    drawBlended(dc, visible.topLeft(), image);
}

double distanceToBox(Size size, double radius, double x, double y) {
    const double halfWidth = size.width * kHalf;
    const double halfHeight = size.height * kHalf;
    // A 20 by 10 box with radius 50 is held to 5, so the corners cannot overlap.
    radius = std::min({std::max(radius, 0.0), halfWidth, halfHeight});
    const double dx = std::abs(x - halfWidth) - halfWidth + radius;
    const double dy = std::abs(y - halfHeight) - halfHeight + radius;
    return (dx > 0 && dy > 0 ? std::hypot(dx, dy) : std::max(dx, dy)) - radius;
}

}  // namespace

void fillSmoothBox(Dc dc, const Rect& rect, double radius, Color top, Color bottom) {
    paintShape(dc, rect, top, bottom,
               [&](double x, double y) { return distanceToBox(rect.size(), radius, x, y); });
}

}  // namespace loom
