/*
 * Copies, stretches and blends pixels from contexts or bitmaps onto a context. The plain and
 * stretching copies all end in `transfer`, which has `alignSource` bring the source to the
 * destination's scale and then works through the runs that the canvas allows; `drawBlended` shares
 * that alignment but mixes by alpha. On a recording context these calls store themselves with
 * their own copy of the source pixels. `writePixels` and `writePixelsLater` go without a source
 * bitmap and hand the destination memory to a callback.
 */
#include "platform/drawing/blit.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/drawing/canvas.h"
#include "platform/drawing/dc_recording.h"
#include "platform/drawing/stretch.h"

namespace loom {
namespace {

/// What a blit reads.
struct Source {
    Bitmap bitmap;
    Rect area;                       ///< in the bitmap; its edges may be exchanged
    Pixel background = kWhitePixel;  ///< the colour that becomes 1 on a monochrome destination
};

Source sourceOf(Dc dc, const Rect& area) {
    const DcRecord* record = findDc(dc);
    if (!record) return {};
    // This must come before the pixels are read, so that writes still held back for this area
    // reach the image first. The hook gets ordered edges, while the returned area keeps exchanged
    // ones, which mean mirroring.
    if (record->target.beforeUse) record->target.beforeUse(record->toImage(area).normalized());
    return {record->target.image, record->toImage(area), record->resolve(record->attributes.backgroundColor)};
}

/// Source pixels at the destination's scale: the destination point P shows the pixel P + `offset`.
struct AlignedSource {
    Bitmap bitmap;
    Rect place;
    Point offset;

    // Valid only for points inside `place`, which is cut so that the result stays within the
    // bitmap.
    const Pixel* pixelsFor(Point at) const { return bitmap.row(at.y + offset.y) + at.x + offset.x; }
};

AlignedSource alignSource(const Canvas& canvas, const Rect& to, const Source& source, StretchMode mode) {
    const Stretch stretch = Stretch::between(source.area, canvas.dc().toImage(to));
    if (!stretch.isPlainCopy()) {
        const PlacedBitmap scaled = stretchPixels(source.bitmap, stretch, mode, canvas.clipBounds());
        // The scaled bitmap's first pixel belongs at the corner of its place, so the offset is
        // that corner negated.
        return {scaled.bitmap, scaled.place, -scaled.place.topLeft()};
    }
    // Copying from (10, 0) to (100, 50) gives the offset (-90, -50): the destination point (100,
    // 50) reads the pixel (10, 0).
    const Point offset = stretch.from.topLeft() - stretch.to.topLeft();
    const Rect place =
        stretch.to.intersected(source.bitmap.bounds().moved(-offset)).intersected(canvas.clipBounds());
    // Within one image, writing the first rows could overwrite pixels that later rows still have
    // to read, so an overlapping source is copied beforehand. If that copy cannot be made, the
    // place is empty and nothing is drawn.
    if (source.bitmap == canvas.image() && place.intersects(place.moved(offset))) {
        const Bitmap copy = source.bitmap.copyOf(place.moved(offset));
        return {copy, copy ? place : Rect{}, -place.topLeft()};
    }
    return {source.bitmap, place, offset};
}

/// The step between a monochrome and a colour bitmap: `key` becomes `match`, all else `other`.
struct Recolouring {
    Pixel key;
    Pixel match;
    Pixel other;
};

std::optional<Recolouring> recolouringFor(const Canvas& canvas, const Source& source) {
    // Alpha and colour bitmaps count alike here; a step is needed only when exactly one side is
    // monochrome.
    if (source.bitmap.isMono() == canvas.image().isMono()) return std::nullopt;
    if (!source.bitmap.isMono()) return Recolouring{source.background, kWhitePixel, kBlackPixel};
    return Recolouring{kWhitePixel, canvas.dc().resolve(canvas.attributes().backgroundColor),
                       canvas.dc().resolve(canvas.attributes().textColor)};
}

/// Gathers the runs of a plain copy, so that rows which follow one another in both bitmaps, as those of
/// a whole-screen copy do, go in one `memcpy`: a copy row by row takes many times as long.
class RunCopier {
public:
    RunCopier() = default;
    RunCopier(const RunCopier&) = delete;
    RunCopier& operator=(const RunCopier&) = delete;
    // The last gathered run is still waiting when the loop ends, and is written here.
    ~RunCopier() { flush(); }

    void add(Pixel* out, const Pixel* in, int count) {
        // With two images 800 pixels wide, a run of 800 ends where the next row starts in both, so
        // the rows join. A run of 300 is followed by a gap, and the next one flushes it. `memcpy`
        // needs separate memory, which `alignSource` has seen to.
        if (out != out_ + count_ || in != in_ + count_) {
            flush();
            out_ = out;
            in_ = in;
        }
        count_ += size_t(count);
    }

private:
    void flush() {
        if (count_ != 0) std::memcpy(out_, in_, count_ * sizeof(Pixel));
        count_ = 0;
    }

    Pixel* out_ = nullptr;
    const Pixel* in_ = nullptr;
    size_t count_ = 0;
};

bool usesSource(RasterOp op) {
    const auto table = unsigned(op);
    // The low byte is a truth table indexed by brush, source and destination bits, the source
    // being bit 1 of the index. Shifting by 2 lays the entries with the source set over those with
    // it clear; if they agree, the source has no effect. A table of 0xCC compares 0x33 with 0 and
    // needs it; 0xF0 compares 0x30 with 0x30 and does not.
    return (table >> 2 & 0x33) != (table & 0x33);
}

void transfer(Dc dc, const Rect& to, const Source& source, RasterOp op) {
    // Decided before the source is looked at, so such an operation works even when there is no
    // source.
    if (!usesSource(op)) return patternBlit(dc, to, op);
    // The copy of the source that a recording keeps is made only when the context records.
    if (dcIsRecording(dc)) {
        // The clone keeps the picture as it is now, even if the source is drawn on before the
        // recording is played. It is a whole copy, so `area` still fits it.
        const Source kept{source.bitmap.clone(), source.area, source.background};
        recordDrawing(dc, [=](Dc into) { transfer(into, to, kept, op); });
        return;
    }
    Canvas canvas(dc);
    if (!canvas || !source.bitmap) return;
    const Paint paint(canvas.dc(), canvas.attributes().brush, op);
    if (paint.isIdle()) return;
    const AlignedSource aligned = alignSource(canvas, to, source, canvas.attributes().stretchMode);
    const std::optional<Recolouring> recolouring = recolouringFor(canvas, source);
    const bool plainCopy = op == RasterOp::SourceCopy && source.bitmap.kind() != BitmapKind::Alpha;
    // One buffer serves run after run; no run is wider than `place`.
    std::vector<Pixel> recoloured(recolouring ? aligned.place.width() : 0);

    if (plainCopy && !recolouring) {
        // Gathering works only for pixels that stay where they are. Recoloured runs share one
        // buffer that the next run overwrites, so they are copied one at a time below.
        RunCopier copier;
        canvas.forEachRun(aligned.place, [&](Pixel* out, Point at, int count) {
            copier.add(out, aligned.pixelsFor(at), count);
        });
        return;
    }
    canvas.forEachRun(aligned.place, [&](Pixel* out, Point at, int count) {
        const Pixel* in = aligned.pixelsFor(at);
        if (recolouring) {
            const Recolouring rule = *recolouring;
            std::transform(in, in + count, recoloured.begin(),
                           [rule](Pixel pixel) { return pixel == rule.key ? rule.match : rule.other; });
            in = recoloured.data();
        }
        if (plainCopy)
            std::memcpy(out, in, count * sizeof(Pixel));
        else
            paint.combine(out, in, at, count);
    });
}

}  // namespace

void blit(Dc dc, const Rect& to, Dc source, Point from, RasterOp op) {
    if (!to.empty()) stretchBlit(dc, to, source, to.movedTo(from), op);
}

void blit(Dc dc, const Rect& to, const Bitmap& source, Point from, RasterOp op) {
    if (!to.empty()) stretchBlit(dc, to, source, to.movedTo(from), op);
}

void drawBitmap(Dc dc, Point at, const Bitmap& source, RasterOp op) {
    blit(dc, Rect::at(at, source.size()), source, {}, op);
}

void stretchBlit(Dc dc, const Rect& to, Dc source, const Rect& from, RasterOp op) {
    transfer(dc, to, sourceOf(source, from), op);
}

void stretchBlit(Dc dc, const Rect& to, const Bitmap& source, const Rect& from, RasterOp op) {
    transfer(dc, to, {source, from}, op);
}

bool writePixels(Dc dc, const Rect& to, const PixelWriter& write) {
    const DcRecord* record = findDc(dc);
    if (!record || dcIsRecording(dc) || record->attributes.mapping.scales() || record->target.image.isMono())
        return false;
    Canvas canvas(dc);
    // Having nothing to draw on counts as done: the caller need not fall back to another way of
    // drawing.
    if (!canvas) return true;
    const Rect place = canvas.dc().toImage(to.normalized());
    const int stride = canvas.image().size().width;
    canvas.forEachRect(place.intersected(canvas.image().bounds()), [&](const Rect& part) {
        // The part is given relative to the whole rectangle, even where that is clipped: with
        // `place` starting at x = 20, a part at x = 25 is passed as 5, while the pointer addresses
        // column 25 of the image.
        write(part.moved(-place.topLeft()), canvas.image().row(part.top) + part.left, stride);
    });
    return true;
}

bool writePixelsLater(Dc dc, const Rect& to, LatePixels pixels) {
    const DcRecord* record = findDc(dc);
    // A context that cannot keep a writer has the pixels written now.
    if (!record || !record->target.takeLater) return writePixels(dc, to, *pixels);
    if (dcIsRecording(dc) || record->attributes.mapping.scales() || record->target.image.isMono())
        return false;
    const Rect place = record->toImage(to.normalized());
    // The corner is that of the unclipped rectangle, so the writer's coordinates hold for each
    // part. The parts are fixed from what may be drawn on now, and when there are none the writer
    // is simply dropped.
    LateWrite late{.corner = place.topLeft(), .pixels = std::move(pixels)};
    Region covered = record->drawable;
    covered.intersect(Region(place));
    late.parts.assign(covered.rects().begin(), covered.rects().end());
    if (!late.parts.empty()) record->target.takeLater(std::move(late));
    return true;
}

void patternBlit(Dc dc, const Rect& rect, RasterOp op) {
    if (recordDrawing(dc, [=](Dc to) { patternBlit(to, rect, op); })) return;
    Canvas canvas(dc);
    if (canvas)
        canvas.fill(canvas.dc().toImage(rect).normalized(),
                    Paint(canvas.dc(), canvas.attributes().brush, op));
}

void drawBlended(Dc dc, Point at, const Bitmap& source, int opacity) {
    drawBlended(dc, Rect::at(at, source.size()), source, source.bounds(), opacity);
}

void drawBlended(Dc dc, const Rect& to, const Bitmap& source, const Rect& from, int opacity) {
    if (dcIsRecording(dc)) {
        // The closure owns a clone, so later drawing on `source` does not change what is recorded.
        recordDrawing(dc,
                      [=, kept = source.clone()](Dc into) { drawBlended(into, to, kept, from, opacity); });
        return;
    }
    Canvas canvas(dc);
    if (!canvas || !source) return;
    const AlignedSource aligned = alignSource(canvas, to, {source, from}, StretchMode::Smooth);
    const unsigned factor = std::clamp(opacity, 0, kOpaque);
    const bool mono = canvas.image().isMono();
    canvas.forEachRun(aligned.place, [&](Pixel* out, Point at, int count) {
        const Pixel* in = aligned.pixelsFor(at);
        for (int x = 0; x < count; ++x) {
            const Pixel blended = blendOver(fadePixel(in[x], factor), out[x]);
            // On monochrome the mix is made in full colour first and then rounded: opaque black at
            // opacity 64 over white gives about 191 a channel, a sum of 573 above the limit of
            // 382, and stays white.
            out[x] = mono ? monoPixelOf(colorOf(blended)) : blended;
        }
    });
}

Region scrollPixels(Dc dc, const Rect& area, Point delta) {
    const DcRecord* record = findDc(dc);
    if (!record || area.empty()) return {};
    // Only pixels that could be drawn on are worth moving.
    Region exposed = record->drawable;
    // `drawable` is in image coordinates; taking off the origin gives the device coordinates that
    // the result is in.
    exposed.offset(-record->target.origin);
    const Mapping& mapping = record->attributes.mapping;
    exposed.intersect(mapping.toDevice(area).normalized());
    Region moved = exposed;
    // The difference of two mapped points is the shift alone, without the offset of the mapping.
    moved.offset(mapping.toDevice(area.topLeft() + delta) - mapping.toDevice(area.topLeft()));
    // What no moved pixel covers is left to repaint. Moving a 100-pixel-high area up by 10 covers
    // rows -10 to 90, which exposes rows 90 to 100; places whose pixels would have come from a
    // part that could not be drawn on are exposed too.
    exposed.subtract(moved);

    const Rect to = area.moved(delta).intersected(area);
    // In that example rows 0 to 90 are read from row 10 on; the overlap is dealt with in
    // `alignSource`. A shift beyond the area's size leaves `to` empty, and the whole drawable part
    // is exposed.
    blit(dc, to, dc, to.topLeft() - delta);
    return exposed;
}

Bitmap scaledBitmap(const Bitmap& source, Size size, StretchMode mode) {
    const Rect to = Rect::at({}, size);
    // The target rectangle is also the clip, so the image is scaled whole.
    return stretchPixels(source, {source.bounds(), to}, mode, to).bitmap;
}

}  // namespace loom
