/*
 * Renders SVG text from the resources into bitmaps and keeps the results in static maps for as
 * long as the program runs. A request reaches `artBitmap`, which looks up the name together with
 * the whole look; on a miss the colours are swapped in the text, the text is rendered, and the
 * result is greyed if asked. `drawArt` uses the same cache, a second time at the device's size
 * where the context scales. The maps have no lock, so calls must not overlap between threads.
 */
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

QByteArray svgText(std::string_view name, const std::vector<ColorSwap>& swaps = {}) {
    const auto notation = [](Color color) { return QColor(color.toHex()).name().toLatin1(); };
    const std::string_view source = artSource(name).value_or("");
    QByteArray text(source.data(), qsizetype(source.size()));
    // Swaps run one after another over text already changed: red to blue followed by blue to green
    // leaves red parts green. Only lower-case `#rrggbb` is found, since that is how `QColor::name`
    // writes a colour and the search minds case.
    for (const ColorSwap& swap : swaps) text.replace(notation(swap.from), notation(swap.to));
    return text;
}

Bitmap render(const QByteArray& text, Size size) {
    ensureQtApplication();
    QSvgRenderer svg(text);
    if (!svg.isValid()) return {};
    Bitmap bitmap(size.empty() ? Size{svg.defaultSize().width(), svg.defaultSize().height()} : size,
                  BitmapKind::Alpha);
    if (!bitmap) return {};
    // The image must share the bitmap's memory, since the bitmap is what is returned. It starts
    // out clear, so whatever the artwork leaves unpainted stays transparent.
    QImage image = toQImage(bitmap);
    QPainter painter(&image);
    svg.render(&painter);
    return bitmap;
}

Bitmap renderWithLook(std::string_view name, const ArtLook& look) {
    if (!artExists(name)) return {};
    const Bitmap bitmap = render(svgText(name, look.swaps), look.size);
    return look.disabled ? disabledBitmap(bitmap) : bitmap;
}

template <class Convert>
Bitmap converted(const Bitmap& source, BitmapKind kind, Convert convert) {
    Bitmap result(source.size(), kind);
    // A source without pixels has size 0 by 0, which gives a result without pixels too, and
    // nothing is converted.
    if (result) std::ranges::transform(source.pixels(), result.pixels().begin(), convert);
    return result;
}

}  // namespace

bool artExists(std::string_view name) { return artSource(name).has_value(); }

Size artSize(std::string_view name) { return artBitmap(name).size(); }

Rect artViewBox(std::string_view name) {
    static std::map<std::string, Rect, std::less<>> boxes;
    if (const auto known = boxes.find(name); known != boxes.end()) return known->second;
    if (!artExists(name)) return {};
    ensureQtApplication();
    const QRect box = QSvgRenderer(svgText(name)).viewBox();
    return boxes[std::string(name)] = Rect::at({box.x(), box.y()}, {box.width(), box.height()});
}

Bitmap artBitmap(std::string_view name, const ArtLook& look) {
    using Key = std::tuple<std::string, int, int, bool, std::vector<uint32_t>>;
    static std::map<Key, Bitmap> renderings;
    std::vector<uint32_t> colors;
    for (const ColorSwap& swap : look.swaps) colors.insert(colors.end(), {swap.from.value, swap.to.value});
    const auto [entry, isNew] = renderings.try_emplace(
        {std::string(name), look.size.width, look.size.height, look.disabled, std::move(colors)});
    // The entry exists before it is rendered, so a name without artwork keeps an empty bitmap and
    // is not looked up in the resources again.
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
    // At a scale of 4, artwork of 16 by 16 is rendered at 64 by 64 and then drawn into the same
    // logical rectangle, so it is not enlarged from the small rendering.
    onDevice.size = mapping.toDevice(place).normalized().size();
    const Bitmap sharp = artBitmap(name, onDevice);
    drawBlended(dc, place, sharp, sharp.bounds());
}

Bitmap transparencyMask(const Bitmap& bitmap) {
    // The top byte is the alpha: 127 gives white, 128 gives black.
    return converted(bitmap, BitmapKind::Mono,
                     [](Pixel pixel) { return pixel >> 24 < 128 ? kWhitePixel : kBlackPixel; });
}

Bitmap disabledBitmap(const Bitmap& bitmap) {
    return converted(bitmap, BitmapKind::Alpha, [](Pixel pixel) {
        const uint8_t gray = qGray(pixel);
        // The grey is a weighted mean of channels already multiplied by the alpha, so it cannot
        // exceed the alpha and the pixel stays valid: 0x80800000 has grey 44 under alpha 128. The
        // fade then keeps 100 / 255 of it all.
        return fadePixel((pixel & kPixelAlphaBits) | Color::rgb(gray, gray, gray).toHex(), kDisabledOpacity);
    });
}

}  // namespace loom
