/*
 * Draws pictures that are records with the help of the bitmap cache. `pigDrawRecordCached` looks
 * for a rendering of the whole picture first, and without one reads the record and runs a
 * `CachingPainter` over it. That painter finds bitmaps in the cache by their number in the picture
 * and renders those that are missing. Shapes and embedded objects are left to `PigPainter`.
 * Records and renderings are charged to the budget of the caller as they are loaded or made.
 */
#include "graphics/offscreen/bitmap_cache.h"
#include "graphics/picture/pig_painter.h"
#include "platform/drawing/dc.h"
#include "storage/records/record_cache.h"

namespace loom {
namespace {

/// Takes bytes from the budget, if there is one; false when it has too few.
bool spend(const PigCaching& caching, int64_t bytes) {
    if (!caching.budget) return true;
    // A refusal leaves the budget as it was. A negative amount gives bytes back.
    if (bytes > *caching.budget) return false;
    *caching.budget -= bytes;
    return true;
}

int64_t renderingSize(const PigBitmap& bitmap) {
    const int64_t pixels = int64_t{bitmap.destination.width()} * bitmap.destination.height();
    // The sides may be negative, hence the absolute value. A bitmap of 100 by 50 with a mask
    // counts as 10000 pixels.
    return std::abs(pixels) * int64_t{sizeof(Pixel)} * (bitmap.mask ? 2 : 1);
}

class CachingPainter : public PigPainter {
public:
    CachingPainter(RecordId picture, const PigDrawRequest& request, const PigCaching& caching)
        : PigPainter(picture.file(), request), picture_(picture), caching_(caching) {}

    /// Whether all that was drawn is one bitmap with that destination.
    bool drewOnly(const Rect& destination) const { return drawables_ == 1 && lastBitmap_ == destination; }

private:
    PigError onShape(const PigShape& shape) override {
        // Counted before the clip is asked, so `drewOnly` speaks of what the picture holds and not
        // of what was visible.
        ++drawables_;
        return PigPainter::onShape(shape);
    }

    PigError onEmbedded(const PigEmbedded& embedded) override {
        ++drawables_;
        return PigPainter::onEmbedded(embedded);
    }

    PigError onBitmap(const PigBitmapHead& head) override {
        ++drawables_;
        // Raised before its first use, so no bitmap gets the number of the whole picture. Bitmaps
        // outside the clip count too, which gives a bitmap the same number in each drawing.
        ++ordinal_;
        lastBitmap_ = head.destination;

        std::optional<BitmapRendering> rendering = cacheSelect(picture_, ordinal_);
        if (!rendering) {
            const int64_t recordSize = head.record ? rmRecordSize(*head.record) : 0;
            // The record is charged before it is loaded and given back once a rendering replaces
            // it. From 1000 bytes, a record of 300 and a rendering of 600 leave 100, and then 400.
            if (!spend(caching_, recordSize)) return PigError::OverBudget;
            auto added = addEntry(head);
            if (!added) return added.error();
            // Here the record stays charged, as it is not discarded.
            if (!*added) return PigPainter::onBitmap(head);
            rendering = std::move(*added);
            // The rendering takes the record's place.
            if (head.record) rmDiscardRecord(*head.record);
            spend(caching_, -recordSize);
        }
        // The clip matters only now: the entry holds the whole bitmap and can serve drawings with
        // other clips.
        if (request_.dc) pigBitmapBlitCached(request_.dc, *rendering, request_.clip);
        return PigError::None;
    }

    /// No rendering when the bitmap is to be drawn directly.
    PigResult<std::optional<BitmapRendering>> addEntry(const PigBitmapHead& head) {
        if (!caching_.addEntries || !cacheEnabled()) return std::optional<BitmapRendering>();
        const auto bitmap = load(head);
        if (!bitmap) return bitmap.error();
        if (!bitmap->hasColors()) return PigError::OutOfMemory;
        if (!spend(caching_, renderingSize(*bitmap))) return PigError::OverBudget;

        const DibView* mask = bitmap->mask ? &*bitmap->mask : nullptr;
        auto rendering = pigBitmapRender(bitmap->image, mask, style(), head.source, head.destination);
        if (rendering) cacheAdd(picture_, ordinal_, *rendering);
        return rendering;
    }

    RecordId picture_;
    const PigCaching& caching_;
    int drawables_ = 0;
    int ordinal_ = kWholePicture;
    std::optional<Rect> lastBitmap_;
};

void drawWholePicture(const BitmapRendering& whole, const PigDrawRequest& request) {
    const DcSaver saver(request.dc);
    if (request.origin) dcOffsetWindowOrg(request.dc, whole.destination.topLeft() - *request.origin);
    pigBitmapBlitCached(request.dc, whole, request.clip);
}

}  // namespace

PigError pigDrawRecordCached(RecordId picture, const PigDrawRequest& request, const PigCaching& caching) {
    // With such an entry the record is not read, so the hooks for embedded objects and user data
    // are not called.
    if (const auto whole = cacheSelect(picture, kWholePicture)) {
        if (request.dc) {
            drawWholePicture(*whole, request);
        } else if (caching.budget) {
            *caching.budget -= whole->byteCount();
        }
        return PigError::None;
    }

    if (!spend(caching, rmRecordSize(picture))) return PigError::OverBudget;
    const auto record = rmGetRecord(picture);
    if (!record) return record.error() == Error::MissingRecord ? PigError::None : PigError::MissingRecord;

    // A hook may run code that stores the picture anew.
    const Bytes stream = record->bytes();
    CachingPainter painter(picture, request, caching);
    if (const PigError error = painter.paint(stream); failed(error)) return error;

    const Rect bounds = pigGetBounds(stream);
    if (caching.addEntries && painter.drewOnly(bounds) && bounds == pigGetContentBounds(stream)) {
        cacheRemove(picture);
    }
    return PigError::None;
}

}  // namespace loom
