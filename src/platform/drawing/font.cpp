/*
 * Turns font requests into lasting handles and gives their metrics, advances, glyph images and
 * rule positions. fontFor looks a request up and, the first time, picks a family, sizes a QFont
 * and measures it; later calls reach that record through typefaceOf. Characters are measured and
 * rendered one at a time and cached in the record under their byte code. The caches are shared by
 * the whole program and take no lock here, so the calls belong on one thread.
 */
#include "platform/drawing/font.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <map>
#include <unordered_map>

#include "platform/drawing/font_faces.h"
#include "platform/drawing/typeface.h"
#include "platform/qt/application.h"
#include "platform/qt/drawing_conversions.h"
#include "platform/qt/window_hosting.h"

namespace loom {
namespace {

constexpr int kDefaultPixelSize = 13;
// Bounds a requested height so that fitToCell can square it: 16384 * 16384 is 268435456, well
// inside an int. It also keeps the negation of a negative height from overflowing.
constexpr int kMaxPixelSize = 16384;
/// Characters of larger fonts are rendered each time, and only as far as they can be seen.
constexpr int kMaxKeptPixelSize = 200;
constexpr int kSemiBoldWeight = 600;
// Underline and strike-out as parts of the pixel size: a rule is a fourteenth of it thick, the underline
// starts a tenth of it below the base line, and the strike-out ends a quarter of it above.
constexpr int kSizePerRuleThickness = 14;
constexpr int kSizePerUnderlineDrop = 10;
constexpr int kSizePerStrikeOutRise = 4;

struct Glyph {
    QString text;  ///< empty for a control character
    int advance = 0;
    // Both images stay unset until glyphImage first needs them. A control character then gets a
    // set but empty image, so it is not tried again.
    std::optional<GlyphImage> sharp;
    std::optional<GlyphImage> smooth;
};

struct Typeface {
    FontRequest request;
    QFont plain;  ///< without underline and strike-out, which we draw ourselves
    FontMetrics metrics;
    std::unordered_map<uint16_t, Glyph> glyphs;
};

struct Fonts {
    HandleTable<Font, Typeface> typefaces;
    // A null handle in here marks a request that was just inserted and has no typeface yet.
    std::map<FontRequest, Font> byRequest;
    // The one slot for glyphs too large to keep; the next such glyph overwrites it.
    GlyphImage lastLargeGlyph;
};

Fonts& fonts() {
    // Never destroyed: a QFont must not be released after the Qt application.
    static Fonts& all = *new Fonts;
    return all;
}

// The font must be sized in pixels: with a size in points, pixelSize() returns -1 and the internal
// leading comes out wrong.
FontMetrics measure(const QFont& font) {
    const QFontMetricsF exact(font);
    FontMetrics metrics;
    metrics.ascent = qRound(exact.ascent());
    metrics.descent = qRound(exact.descent());
    metrics.height = metrics.ascent + metrics.descent;
    metrics.internalLeading = std::max(0, metrics.height - font.pixelSize());
    metrics.externalLeading = std::max(0, qRound(exact.leading()));
    metrics.averageCharWidth = std::max(1, qRound(exact.horizontalAdvance('x')));
    // Of the characters in the code page, not of the many others that the font may have.
    for (const char16_t wide : {u'W', u'M', u'@', u'\u2014', u'\u2030'})
        metrics.maxCharWidth = std::max(metrics.maxCharWidth, qRound(exact.horizontalAdvance(QChar(wide))));
    return metrics;
}

/// Gives the font the largest size whose cell is no higher than `height`.
void fitToCell(QFont& font, int height) {
    font.setPixelSize(height);
    // Cell height grows nearly in step with pixel size, so one measurement gives a close guess. If
    // 20 pixels give a cell of 23, the search starts at 400 / 23 + 1 = 18. The added one makes up
    // for the division rounding down, because the loop below can only shrink the size. It accepts
    // size 1 even if that cell is still too high.
    int size = std::clamp(height * height / std::max(1, measure(font).height) + 1, 1, height);
    for (font.setPixelSize(size); size > 1 && measure(font).height > height;) font.setPixelSize(--size);
}

QFont plainFontFor(const FontRequest& request) {
    ensureQtApplication();
    QFont font(toQString(familyFor(request)));
    font.setBold(request.weight >= kSemiBoldWeight);
    font.setItalic(request.italic);
    // toQFont hands this font to Qt as well, and with kerning Qt would place characters elsewhere
    // than the summed advances do.
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferFullHinting);
    const int height = std::clamp(request.height, -kMaxPixelSize, kMaxPixelSize);
    if (height > 0)
        fitToCell(font, height);
    else
        font.setPixelSize(height < 0 ? -height : kDefaultPixelSize);
    return font;
}

// A null or unknown handle falls back to the system font. This cannot recurse, because
// systemFont() goes through fontFor, which does not come here.
Typeface& typefaceOf(Font font) {
    Typeface* typeface = fonts().typefaces.find(font);
    return typeface ? *typeface : *fonts().typefaces.find(systemFont());
}

// The character must be one or two bytes long: 'A' is cached under 0x41, the pair 0x81 0x40 under
// 0x8140. Only text and advance are filled in here.
Glyph& glyphOf(Typeface& typeface, std::string_view character) {
    const uint16_t code =
        character.size() == 1 ? uint8_t(character[0]) : uint8_t(character[0]) << 8 | uint8_t(character[1]);
    const auto [entry, isNew] = typeface.glyphs.try_emplace(code);
    Glyph& glyph = entry->second;
    if (isNew) {
        QString text = toQString(character).replace(QChar::SoftHyphen, '-');
        const bool control = text.isEmpty() || text[0].category() == QChar::Other_Control;
        // A control character takes the room of a space but, its text left empty, draws nothing.
        glyph.advance =
            qRound(QFontMetricsF(typeface.plain).horizontalAdvance(control ? QString(' ') : text));
        if (!control) glyph.text = std::move(text);
    }
    return glyph;
}

// The resulting area is relative to the start of the base line, so its left and top can be
// negative. The image is empty when there is no text or when the wanted area misses the ink.
GlyphImage renderGlyph(QFont font, const QString& text, bool smooth, const std::optional<Rect>& wanted) {
    font.setStyleStrategy(smooth ? QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias)
                                 : QFont::NoAntialias);
    const QRect ink = QFontMetricsF(font).boundingRect(text).toAlignedRect();
    // Hinting may move a stroke a little beyond the stated bounds.
    Rect area = Rect::at({ink.x(), ink.y()}, {ink.width(), ink.height()}).inflated(2);
    if (wanted) area = area.intersected(*wanted);
    const Bitmap bitmap(area.size(), BitmapKind::Alpha);
    if (text.isEmpty() || !bitmap) return {};

    // This image shares the bitmap's pixels, so the drawing is read back from the bitmap once the
    // painter has ended.
    QImage image = toQImage(bitmap);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, smooth);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // Shifts the origin so that the area's corner lands on the first pixel: with a top of -12 the
    // base line is at row 12.
    painter.drawText(-area.left, -area.top, text);
    painter.end();

    GlyphImage glyph{area, std::vector<uint8_t>(bitmap.pixels().size())};
    // Alpha alone serves as coverage. Without smoothing it is forced to two levels: 127 becomes 0
    // and 128 becomes 255.
    std::ranges::transform(bitmap.pixels(), glyph.coverage.begin(), [smooth](Pixel pixel) {
        return smooth ? qAlpha(pixel) : qAlpha(pixel) >= 128 ? 255 : 0;
    });
    return glyph;
}

}  // namespace

Font fontFor(const FontRequest& request) {
    Font& font = fonts().byRequest[request];
    if (!font) {
        const QFont plain = plainFontFor(request);
        font = fonts().typefaces.emplace(Typeface{request, plain, measure(plain), {}});
    }
    return font;
}

Font systemFont() {
    static const Font font = fontFor({.face = "System", .height = -kDefaultPixelSize});
    return font;
}

// Asks QFontInfo for the size, since a QFont set in points has no pixel size. Weight and slant are
// not carried over.
Font interfaceFont() {
    ensureQtApplication();
    const QFontInfo info(QGuiApplication::font());
    return fontFor({.face = fromUtf8(info.family().toStdString()), .height = -info.pixelSize()});
}

const FontRequest& fontRequestOf(Font font) { return typefaceOf(font).request; }

const FontMetrics& fontMetrics(Font font) { return typefaceOf(font).metrics; }

int characterAdvance(Font font, std::string_view character) {
    return glyphOf(typefaceOf(font), character).advance;
}

int charWidth(Font font, char character) { return characterAdvance(font, {&character, 1}); }

int textWidth(Font font, std::string_view text) {
    Typeface& typeface = typefaceOf(font);
    int width = 0;
    forEachCharacter(text,
                     [&](std::string_view character) { width += glyphOf(typeface, character).advance; });
    return width;
}

// Counts bytes but stops only between characters, so a two-byte character is never split. With
// advances of 7 and a width of 15, the remainder goes 8, 1, -6, and two characters fit; an exact
// fit counts.
size_t textFitCount(Font font, std::string_view text, int width) {
    size_t count = 0;
    while (count < text.size()) {
        const std::string_view character = text.substr(count, charSizeAt(text, count));
        width -= characterAdvance(font, character);
        if (width < 0) break;
        count += character.size();
    }
    return count;
}

// Above 200 pixels the result lives in the shared slot, so it must be used before the next large
// glyph is asked for.
const GlyphImage& glyphImage(Font font, std::string_view character, bool smooth, const Rect& wanted) {
    Typeface& typeface = typefaceOf(font);
    Glyph& glyph = glyphOf(typeface, character);
    if (typeface.plain.pixelSize() > kMaxKeptPixelSize)
        return fonts().lastLargeGlyph = renderGlyph(typeface.plain, glyph.text, smooth, wanted);
    std::optional<GlyphImage>& image = smooth ? glyph.smooth : glyph.sharp;
    // Rendered whole, whatever area is wanted now, because later calls with other areas get this
    // same image.
    if (!image) image = renderGlyph(typeface.plain, glyph.text, smooth, std::nullopt);
    return *image;
}

FontRules fontRules(Font font) {
    const Typeface& typeface = typefaceOf(font);
    const int size = typeface.plain.pixelSize();
    // Adding half the divisor rounds to nearest: size 28 gives 35 / 14 = 2. The strike-out then
    // starts at -7 - 2 = -9 from the base line, and the underline 2 below it, less if it would
    // leave the descent.
    const int thickness = std::max(1, (size + kSizePerRuleThickness / 2) / kSizePerRuleThickness);
    return {std::clamp(size / kSizePerUnderlineDrop, 0, std::max(0, typeface.metrics.descent - thickness)),
            -size / kSizePerStrikeOutRise - thickness, thickness};
}

QFont toQFont(Font font) {
    const Typeface& typeface = typefaceOf(font);
    QFont result = typeface.plain;
    result.setUnderline(typeface.request.underline);
    result.setStrikeOut(typeface.request.strikeOut);
    return result;
}

}  // namespace loom
