/*
 * Draws one line of text with a context's font, and measures it. Positions and widths are worked
 * out with the context's unscaled font and converted by toImage late, while glyphs come from a
 * font resized for the mapping. textOut first offers the call to a recording, then fills an opaque
 * background, and then either hands the text to the target's onText or draws rules and glyphs
 * itself.
 */
#include "platform/drawing/text.h"

#include <cstdlib>

#include "platform/base/arithmetic.h"
#include "platform/drawing/canvas.h"
#include "platform/drawing/dc_recording.h"
#include "platform/drawing/typeface.h"

namespace loom {
namespace {

/// The cell that a text fills when it is placed by the context's anchor.
Rect cellOf(Dc dc, Point at, std::string_view text) {
    const DcAttributes& attributes = dcAttributes(dc);
    const Size size = textExtent(dc, text);
    // Left and Top need no shift. Centred text 51 wide at x 100 starts at 75, as the half is
    // rounded down.
    if (attributes.textAnchorX == TextAnchorX::Center) at.x -= size.width / 2;
    if (attributes.textAnchorX == TextAnchorX::Right) at.x -= size.width;
    if (attributes.textAnchorY == TextAnchorY::Baseline) at.y -= fontMetrics(dc).ascent;
    if (attributes.textAnchorY == TextAnchorY::Bottom) at.y -= size.height;
    return Rect::at(at, size);
}

/// The context's font at the size that its mapping gives it.
Font deviceFont(const DcAttributes& attributes) {
    const Mapping& mapping = attributes.mapping;
    if (!mapping.scales()) return attributes.font;
    const FontMetrics& metrics = fontMetrics(attributes.font);
    FontRequest request = fontRequestOf(attributes.font);
    // Only the vertical extents count, and abs drops the sign of a flipped axis. A height of 16
    // with 3 of internal leading, mapped from 100 to 200, asks for -26; the floor of 1 keeps the
    // request from becoming 0.
    request.height =
        -std::max(1, std::abs(mulDiv(metrics.height - metrics.internalLeading, mapping.viewportExtent.height,
                                     mapping.windowExtent.height)));
    return fontFor(request);
}

void drawCharacter(Canvas& canvas, Font font, Point origin, std::string_view character, Pixel ink) {
    const Rect wanted = canvas.clipBounds().moved(-origin);
    const bool smooth = canvas.attributes().smoothText && !canvas.image().isMono();
    // The glyph is valid only until the next glyphImage call, so it is painted before another
    // character is fetched.
    const GlyphImage& glyph = glyphImage(font, character, smooth, wanted);
    canvas.forEachRun(glyph.area.moved(origin), [&](Pixel* out, Point at, int count) {
        const uint8_t* coverage = glyph.coverageAt(at - origin);
        for (int x = 0; x < count; ++x) {
            if (coverage[x] != 0) out[x] = blendOver(fadePixel(ink, coverage[x]), out[x]);
        }
    });
}

void drawRules(Canvas& canvas, Font font, const Rect& cell, int baseline) {
    const FontRequest& request = fontRequestOf(font);
    const FontRules rules = fontRules(font);
    const auto drawRule = [&](int top) {
        canvas.fill(Rect{cell.left, baseline + top, cell.right, baseline + top + rules.thickness},
                    Paint(canvas.dc(), Brush::solid(canvas.attributes().textColor), RasterOp::PatternCopy));
    };
    if (request.underline) drawRule(rules.underlineTop);
    if (request.strikeOut) drawRule(rules.strikeOutTop);
}

}  // namespace

void textOut(Dc dc, Point at, std::string_view text) {
    // The recording gets its own copy of the characters, since the caller's view may be gone at
    // replay.
    if (recordDrawing(dc, [=, text = std::string(text)](Dc to) { textOut(to, at, text); })) return;
    Canvas canvas(dc);
    if (!canvas || text.empty()) return;
    const DcAttributes& attributes = canvas.attributes();
    const Rect cell = cellOf(dc, at, text);
    const Rect imageCell = canvas.dc().toImage(cell).normalized();
    if (attributes.backgroundMode == BackgroundMode::Opaque)
        canvas.fill(imageCell,
                    Paint(canvas.dc(), Brush::solid(attributes.backgroundColor), RasterOp::PatternCopy));

    const Font font = deviceFont(attributes);
    Point pen{cell.left, cell.top + fontMetrics(dc).ascent};
    // Such a target gets the text whole, with its baseline start, and no rules or glyphs are drawn
    // here.
    if (const auto& onText = canvas.dc().target.onText) {
        if (canvas.clipBounds().intersects(imageCell))
            onText(canvas.dc().toImage(pen), text, font, attributes.textColor);
        return;
    }
    const Pixel ink = canvas.dc().resolve(attributes.textColor);
    drawRules(canvas, font, imageCell, canvas.dc().toImage(pen).y);
    forEachCharacter(text, [&](std::string_view character) {
        // Each position is converted anew from the unscaled pen, so that rounding does not add up
        // along the line.
        drawCharacter(canvas, font, canvas.dc().toImage(pen), character, ink);
        pen.x += characterAdvance(attributes.font, character) + attributes.characterExtra;
    });
}

int textWidth(Dc dc, std::string_view text) {
    const DcAttributes& attributes = dcAttributes(dc);
    int width = textWidth(attributes.font, text);
    // The last character gets the extra too, as in textOut: three characters 30 wide with an extra
    // of 2 give 36.
    if (attributes.characterExtra != 0)
        forEachCharacter(text, [&](std::string_view) { width += attributes.characterExtra; });
    return width;
}

Size textExtent(Dc dc, std::string_view text) { return {textWidth(dc, text), fontMetrics(dc).height}; }

const FontMetrics& fontMetrics(Dc dc) { return fontMetrics(dcAttributes(dc).font); }

}  // namespace loom
