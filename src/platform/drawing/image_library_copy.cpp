// Copying between images, drawing contexts and DIBs by an ink, onto a rectangle or a quadrilateral.
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QTransform>
#include <algorithm>

#include "platform/drawing/blit.h"
#include "platform/drawing/image_library.h"
#include "platform/drawing/image_library_state.h"
#include "platform/qt/drawing_conversions.h"

namespace loom {
namespace {

using namespace iml;

constexpr int32_t kOpaqueLevel = 256;

// A flag other than 1 makes red an index: {3, 0, 0, 0} is entry 3 of the destination's table.
// Without a table, or with an index past its count, the colour is black.
Color colorOfRecord(const ImlColor& color, const ColorTable* table) {
    if (color.flag == 1) return Color::rgb(color.red, color.green, color.blue);
    return table ? table->colorAt(color.red) : Color::rgb(0, 0, 0);
}

Image* imageOf(ImlGc gc) {
    Gc* context = library().gcs.find(gc);
    return context ? library().images.find(context->state.image) : nullptr;
}

/// The pixels a surface shows, whole.
Bitmap pixelsOf(const ImlSurface& surface) {
    switch (surface.kind) {
    case ImlSurfaceKind::Dc:
    case ImlSurfaceKind::DcBitmap: return dcExists(surface.dc) ? dcBitmap(surface.dc) : Bitmap();
    case ImlSurfaceKind::Dib: return bitmapFromDibPixels(surface.dib, Rect::at({}, surface.dib.size));
    case ImlSurfaceKind::Gc: {
        const Image* image = imageOf(surface.gc);
        return image ? image->pixels : Bitmap();
    }
    case ImlSurfaceKind::None: break;
    }
    return {};
}

/// A context to draw on the destination, clipped as its graphics context says.
struct Target {
    // Filled only for an image, whose drawing context lasts as long as this target. For a Dc
    // surface dc is borrowed and owned stays empty.
    OwnedDc owned;
    Dc dc;
    // Both tables are borrowed from the graphics context's state, which has to keep them until the
    // copy ends. They stay null for a Dc surface, and keepToTable then does nothing.
    const ColorTable* table = nullptr;
    const InverseTable* inverse = nullptr;
    int32_t depth = 32;
};

std::optional<Target> targetOf(const ImlSurface& surface) {
    Target target;
    if (surface.kind == ImlSurfaceKind::Dc || surface.kind == ImlSurfaceKind::DcBitmap) {
        if (!dcExists(surface.dc)) return std::nullopt;
        target.dc = surface.dc;
        return target;
    }
    if (surface.kind != ImlSurfaceKind::Gc) return std::nullopt;
    Gc* gc = library().gcs.find(surface.gc);
    Image* image = gc ? library().images.find(gc->state.image) : nullptr;
    if (!image) return std::nullopt;
    // The image is drawn on in place: nothing is written back, so this relies on a copied Bitmap
    // sharing its pixels.
    target.owned = OwnedDc(image->pixels);
    target.dc = target.owned.get();
    target.table = gc->state.colors.get();
    target.inverse = gc->state.inverse.get();
    target.depth = image->depth;
    if (gc->state.clip) intersectClipRect(target.dc, *gc->state.clip);
    return target;
}

/// The source with its black turned to one colour and its white to another, by their lightness.
Bitmap tinted(const Bitmap& source, Color fore, Color back) {
    Bitmap result(source.size());
    const auto from = source.pixels();
    auto to = result.pixels();
    // Lightness 0 gives dark and 255 gives light exactly. Between them the division rounds down:
    // from 0 to 200 at lightness 128 it is 25600 / 255 = 100.
    const auto mix = [](int dark, int light, int lightness) {
        return uint8_t((dark * (255 - lightness) + light * lightness) / 255);
    };
    for (size_t index = 0; index < from.size(); ++index) {
        const Color color = colorOf(from[index]);
        // The weights add up to 100, so white reaches the full 255 and mix stays within a byte.
        // Pure red comes to 7650 / 100 = 76.
        const int lightness = (color.red() * 30 + color.green() * 59 + color.blue() * 11) / 100;
        to[index] = pixelOf(Color::rgb(mix(fore.red(), back.red(), lightness),
                                       mix(fore.green(), back.green(), lightness),
                                       mix(fore.blue(), back.blue(), lightness)));
    }
    return result;
}

/// Each pixel of a drawn area the nearest colour of the table, for an image of 8 bits or fewer.
void keepToTable(const Target& target, const Rect& area) {
    // The test for an empty table also guards the min_element below, whose result is dereferenced
    // at once.
    if (!target.inverse || target.inverse->colors.empty() || target.depth > 8) return;
    Bitmap pixels = dcBitmap(target.dc);
    // The rectangle may be mirrored or reach past the image; after this step row and column are
    // valid indexes. Its coordinates are taken as pixels, since only an image's own context comes
    // with an inverse table.
    const Rect inside = area.normalized().intersected(pixels.bounds());
    for (int y = inside.top; y < inside.bottom; ++y) {
        Pixel* row = pixels.row(y);
        for (int x = inside.left; x < inside.right; ++x) {
            const Color color = colorOf(row[x]);
            const auto distance = [&](Color other) {
                const int red = other.red() - color.red(), green = other.green() - color.green(),
                          blue = other.blue() - color.blue();
                return red * red + green * green + blue * blue;
            };
            // Squared distances order the colours as the distances would, and the largest, 3 * 255
            // * 255 = 195075, fits an int. Of equally near colours the first in the table wins.
            row[x] = pixelOf(*std::ranges::min_element(target.inverse->colors, {}, distance));
        }
    }
}

void copyByInk(const Target& target, const Rect& to, const Bitmap& source, const Rect& from,
               const ImlInkRecord& ink, Color fore, Color back) {
    // The level counts to 256 and opacity to kOpaque, so 128 gives half of kOpaque, rounded down.
    // A level outside 0 to 256 is taken as the nearer end.
    const int opacity = std::clamp(ink.level, 0, kOpaqueLevel) * kOpaque / kOpaqueLevel;
    switch (ink.ink) {
    case ImlInk::Inverse: return stretchBlit(target.dc, to, source, from, RasterOp::NotSourceCopy);
    case ImlInk::Transparent:
    case ImlInk::SeeThrough: return imlDrawThroughMask(target.dc, to, source, from, imlWhiteMask(source));
    case ImlInk::Paint: return stretchBlit(target.dc, to, source, from, RasterOp::SourcePaint);
    case ImlInk::Erase: return stretchBlit(target.dc, to, source, from, RasterOp::SourceErase);
    case ImlInk::NotErase: return stretchBlit(target.dc, to, source, from, RasterOp::NotSourceErase);
    case ImlInk::MergePaint: return stretchBlit(target.dc, to, source, from, RasterOp::MergePaint);
    case ImlInk::And: return stretchBlit(target.dc, to, source, from, RasterOp::SourceAnd);
    case ImlInk::Blend: return drawBlended(target.dc, to, source, from, opacity);
    case ImlInk::BlendTransparent: {
        // The white of the source is left out of the blend.
        Bitmap clear(source.size(), BitmapKind::Alpha);
        const auto original = source.pixels();
        auto into = clear.pixels();
        // Only exact white is left out: a pixel of 254, 255, 255 is blended like the others. The 0
        // written for white is wholly transparent in an alpha bitmap.
        const Pixel white = pixelOf(Color::rgb(255, 255, 255));
        for (size_t index = 0; index < original.size(); ++index)
            into[index] = original[index] == white ? 0 : original[index];
        return drawBlended(target.dc, to, clear, from, opacity);
    }
    case ImlInk::Tint: return stretchBlit(target.dc, to, tinted(source, fore, back), from);
    // The mask comes from the source before tinting. With a white foreground, a black source pixel
    // therefore still paints white instead of letting the destination show.
    case ImlInk::TintTransparent:
        // White stays white, so that the mask lets the destination show there.
        return imlDrawThroughMask(target.dc, to, tinted(source, fore, Color::rgb(255, 255, 255)), from,
                                  imlWhiteMask(source));
    // Values that are no enumerator, such as 3, also end up at the plain copy below.
    case ImlInk::Copy: break;
    }
    stretchBlit(target.dc, to, source, from);
}

/// The quadrilateral is drawn through Qt's transforms into a layer of the destination's size, which is then
/// laid over the destination where it is covered.
bool copyOntoQuad(const Target& target, const Bitmap& pixels, const Rect& from, const ImlQuad& quad) {
    const Bitmap page = dcBitmap(target.dc);
    QImage layer(page.width(), page.height(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    const Rect area = from.normalized();
    QTransform transform;
    const QPolygonF corners{QPointF(0, 0), QPointF(area.width(), 0), QPointF(area.width(), area.height()),
                            QPointF(0, area.height())};
    QPolygonF placed;
    for (const Point& corner : quad) placed << QPointF(corner.x, corner.y);
    // When Qt finds no such transform the copy ends here, before the destination has been touched.
    if (!QTransform::quadToQuad(corners, placed, transform)) return false;
    {
        // The painter has to end before the layer is read, hence the block.
        QPainter painter(&layer);
        painter.setTransform(transform);
        painter.drawImage(QPointF(0, 0), toQImage(pixels),
                          QRectF(area.left, area.top, area.width(), area.height()));
    }
    const Bitmap drawn = fromQImage(layer);
    const QRect covered = placed.boundingRect().toAlignedRect();
    // Built from width and height, since QRect counts its right edge as left + width - 1.
    const Rect bounds = Rect::at({covered.left(), covered.top()}, {covered.width(), covered.height()});
    drawBlended(target.dc, bounds, drawn, bounds, kOpaque);
    keepToTable(target, bounds);
    return true;
}

}  // namespace

ImlSurface imlSurfaceOfDc(Dc dc, ImlSurfaceKind kind) { return {.kind = kind, .dc = dc}; }

ImlSurface imlSurfaceOfGc(ImlGc gc) { return {.kind = ImlSurfaceKind::Gc, .gc = gc}; }

bool imlWinCopyBits(const ImlSurface& source, const ImlSurface& destination, const void*, const Rect& from,
                    const Rect& to, const ImlQuad* quad, const ImlInkRecord& ink,
                    const ImlColorRecord& colors, const std::optional<Region>& clip) {
    // A mirrored rectangle counts by its normalized size. With a quadrilateral, to is not looked
    // at, and imlGcBlitQuad passes an empty one.
    if (from.normalized().empty() || (!quad && to.normalized().empty())) return false;
    // A copy of the source, since it may be the destination itself.
    const Bitmap pixels = pixelsOf(source).clone();
    std::optional<Target> target = targetOf(destination);
    if (!pixels || !target) return false;

    // Declared after target, so that it is destroyed first and restores a context that still
    // exists. It has to come before the clip and colours are changed.
    const DcSaver saved(target->dc);
    if (clip) intersectClipRegion(target->dc, *clip);
    const Color fore = colorOfRecord(colors.fore, target->table);
    const Color back = colorOfRecord(colors.back, target->table);
    setTextColor(target->dc, fore);
    setBackgroundColor(target->dc, back);
    // The ink is not handed on: a quadrilateral is laid opaquely over the destination.
    if (quad) return copyOntoQuad(*target, pixels, from, *quad);
    const bool tint = ink.ink == ImlInk::Tint || ink.ink == ImlInk::TintTransparent;
    // For a tint, entry 2 of the record is the foreground and entry 1 the background; entry 0 is
    // not read.
    const Color tintFore = tint ? colorOfRecord(ink.colors[2], target->table) : fore;
    const Color tintBack = tint ? colorOfRecord(ink.colors[1], target->table) : back;
    copyByInk(*target, to, pixels, from, ink, tintFore, tintBack);
    // Comes last, since blends, tints and raster operations can leave colours that the image's
    // table does not have.
    keepToTable(*target, to);
    return true;
}

bool imlGcBlitImage(ImlGc source, ImlGc destination, const Rect& from, const Rect& to,
                    const ImlInkRecord& ink, const ImlColorRecord& colors) {
    return imlWinCopyBits(imlSurfaceOfGc(source), imlSurfaceOfGc(destination), nullptr, from, to, nullptr,
                          ink, colors, std::nullopt);
}

bool imlGcBlitQuad(ImlGc source, ImlGc destination, const Rect& from, const ImlQuad& to,
                   const ImlInkRecord& ink, const ImlColorRecord& colors) {
    return imlWinCopyBits(imlSurfaceOfGc(source), imlSurfaceOfGc(destination), nullptr, from, {}, &to, ink,
                          colors, std::nullopt);
}

Bitmap imlWhiteMask(const Bitmap& source) {
    Bitmap mask(source.size());
    const auto from = source.pixels();
    auto to = mask.pixels();
    const Pixel white = pixelOf(Color::rgb(255, 255, 255));
    for (size_t index = 0; index < from.size(); ++index)
        to[index] = from[index] == white ? white : pixelOf(Color::rgb(0, 0, 0));
    return mask;
}

// The mask has to go first. Where the source is white the mask is too: a destination byte 90 stays
// 90 when merged and when and-ed with 255. Where the source is 64 the mask is 0, so the byte
// becomes 255 and then 64. The other way round the covered part would end up white.
void imlDrawThroughMask(Dc dc, const Rect& to, const Bitmap& source, const Rect& from, const Bitmap& mask) {
    stretchBlit(dc, to, mask, from, RasterOp::MergePaint);
    stretchBlit(dc, to, source, from, RasterOp::SourceAnd);
}

}  // namespace loom
