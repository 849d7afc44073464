#include "platform/drawing/art.h"

#include <QPainter>
#include <QSvgRenderer>
#include <map>
#include <string>
#include <tuple>

#include "platform/base/resources.h"
#include "platform/drawing/blit.h"
#include "platform/drawing/canvas.h"
#include "platform/qt/application.h"
#include "platform/qt/drawing_conversions.h"

namespace loom {
namespace {

constexpr unsigned kDisabledOpacity = 100;

std::optional<std::string_view> artSource(std::string_view name) {
    return resourceText("art/" + std::string(name) + ".svg");
}

Bitmap render(std::string_view source, Size size) {
    ensureQtApplication();
    QSvgRenderer svg(QByteArray(source.data(), qsizetype(source.size())));
    if (!svg.isValid()) return {};
    Bitmap bitmap(size.empty() ? Size{svg.defaultSize().width(), svg.defaultSize().height()} : size,
                  BitmapKind::Alpha);
    if (!bitmap) return {};
    QImage image = toQImage(bitmap);
    QPainter painter(&image);
    svg.render(&painter);
    return bitmap;
}

void recolor(const Bitmap& bitmap, Color ink, Color paper) {
    for (Pixel& pixel : bitmap.pixels()) {
        const int alpha = pixel >> 24;
        const auto channel = [alpha](int value, int dark, int light) {
            return (dark * (alpha - value) + light * value + 127) / 255;
        };
        const Color own = colorOf(pixel);
        const Color changed = Color::rgb(channel(own.red(), ink.red(), paper.red()),
                                         channel(own.green(), ink.green(), paper.green()),
                                         channel(own.blue(), ink.blue(), paper.blue()));
        pixel = (pixel & kPixelAlphaBits) | changed.toHex();
    }
}

Bitmap renderWithLook(std::string_view name, const ArtLook& look) {
    const auto source = artSource(name);
    const Bitmap bitmap = source ? render(*source, look.size) : Bitmap();
    recolor(bitmap, look.ink, look.paper);
    return look.disabled ? disabledBitmap(bitmap) : bitmap;
}

template <class Convert>
Bitmap converted(const Bitmap& source, BitmapKind kind, Convert convert) {
    Bitmap result(source.size(), kind);
    if (result) std::ranges::transform(source.pixels(), result.pixels().begin(), convert);
    return result;
}

}  // namespace

bool artExists(std::string_view name) { return artSource(name).has_value(); }

Size artSize(std::string_view name) { return artBitmap(name).size(); }

Bitmap artBitmap(std::string_view name, const ArtLook& look) {
    using Key = std::tuple<std::string, int, int, bool, uint32_t, uint32_t>;
    static std::map<Key, Bitmap> renderings;
    const auto [entry, isNew] = renderings.try_emplace({std::string(name), look.size.width, look.size.height,
                                                        look.disabled, look.ink.value, look.paper.value});
    if (isNew) entry->second = renderWithLook(name, look);
    return entry->second;
}

void drawArt(Dc dc, Point at, std::string_view name, const ArtLook& look) {
    const Bitmap bitmap = artBitmap(name, look);
    const Mapping& mapping = dcAttributes(dc).mapping;
    if (!mapping.scales()) return drawBlended(dc, at, bitmap);
    // On a printer, say, it is rendered anew at the device's resolution.
    const Rect place = Rect::at(at, bitmap.size());
    ArtLook onDevice = look;
    onDevice.size = mapping.toDevice(place).normalized().size();
    const Bitmap sharp = artBitmap(name, onDevice);
    drawBlended(dc, place, sharp, sharp.bounds());
}

Bitmap transparencyMask(const Bitmap& bitmap) {
    return converted(bitmap, BitmapKind::Mono,
                     [](Pixel pixel) { return pixel >> 24 < 128 ? kWhitePixel : kBlackPixel; });
}

Bitmap disabledBitmap(const Bitmap& bitmap) {
    return converted(bitmap, BitmapKind::Alpha, [](Pixel pixel) {
        const uint8_t gray = qGray(pixel);
        return fadePixel((pixel & kPixelAlphaBits) | Color::rgb(gray, gray, gray).toHex(), kDisabledOpacity);
    });
}

}  // namespace loom
