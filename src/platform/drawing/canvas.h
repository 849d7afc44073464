#pragma once

// Inside this folder only.

#include <algorithm>

#include "platform/drawing/paint.h"
#include "platform/drawing/spans.h"

namespace loom {

/// One drawing call's access to a context's pixels. It clips, has the target bring each part up to date
/// before it is drawn on, and at its end tells the target what was touched. All coordinates are the image's.
class Canvas {
public:
    explicit Canvas(Dc dc);
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    ~Canvas();

    /// Whether anything can be drawn. Nothing else may be used when not.
    explicit operator bool() const { return record_ != nullptr; }

    const DcRecord& dc() const { return *record_; }
    const DcAttributes& attributes() const { return record_->attributes; }
    const Bitmap& image() const { return record_->target.image; }
    Rect clipBounds() const { return record_->drawable.bounds(); }

    /// Calls `visit(const Rect& part)` for every rectangle of the area that may be drawn on.
    template <class Visit>
    void forEachRect(const Rect& area, Visit visit) {
        const auto rects = record_->drawable.rects();
        auto band = std::ranges::upper_bound(rects, area.top, {}, &Rect::bottom);
        for (; band != rects.end() && band->top < area.bottom; ++band) {
            const Rect part = band->intersected(area);
            if (part.empty()) continue;
            if (record_->target.beforeUse) record_->target.beforeUse(part);
            touched_ = touched_.united(part);
            visit(part);
        }
    }

    /// Calls `visit(Pixel* out, Point at, int count)` for every run of the area that may be drawn on.
    template <class Visit>
    void forEachRun(const Rect& area, Visit visit) {
        forEachRect(area, [&](const Rect& part) {
            for (int y = part.top; y < part.bottom; ++y)
                visit(image().row(y) + part.left, Point{part.left, y}, part.width());
        });
    }

    void fill(const Rect& area, const Paint& paint);
    void fill(const Spans& spans, const Paint& paint);

private:
    const DcRecord* record_;
    Rect touched_{};
};

/// Multiplies all four channels by `factor` / 255, two at a time.
constexpr Pixel fadePixel(Pixel pixel, unsigned factor) {
    constexpr Pixel kEvenChannels = 0x00FF00FF;
    const auto fadePair = [factor](Pixel pair) {
        const Pixel product = pair * factor + 0x00800080;
        return (product + (product >> 8 & kEvenChannels)) >> 8 & kEvenChannels;
    };
    return fadePair(pixel & kEvenChannels) | fadePair(pixel >> 8 & kEvenChannels) << 8;
}

/// Lays a pixel, its colour multiplied by its alpha, over another.
constexpr Pixel blendOver(Pixel over, Pixel under) { return over + fadePixel(under, 255 - (over >> 24)); }

}  // namespace loom
