/*
 * Keeps the drawing contexts in one table and serves calls by looking their handle up there;
 * without a record, setters do nothing and getters give defaults. Attributes are simply stored.
 * The target and the clip region also feed the record's cached drawable region, which has to be
 * rebuilt after either changes: dcRetarget and setClipRegion do this, and the functions that
 * narrow the clip end in setClipRegion. Points go from logical to device coordinates through
 * Mapping, then into the image by adding the target's origin.
 */
#include "platform/drawing/dc.h"

#include <algorithm>
#include <cmath>

#include "platform/drawing/dc_record.h"

namespace loom {
namespace {

/// Device coordinates are held to this range, so that their sums and differences cannot overflow.
constexpr int64_t kCoordinateLimit = 1 << 27;

HandleTable<Dc, DcRecord>& contexts() {
    // Never destroyed: the owners of contexts may be static objects themselves.
    static auto& table = *new HandleTable<Dc, DcRecord>;
    return table;
}

// Halves round upward on both sides of zero: from extent 2 to extent 1, an offset of 3 gives 2 and
// one of -3 gives -1. Equal extents skip the floating-point step.
int mapCoordinate(int value, int fromOrigin, int fromExtent, int toOrigin, int toExtent) {
    int64_t offset = int64_t{value} - fromOrigin;
    if (fromExtent != toExtent) {
        const double scaled = std::floor(static_cast<double>(offset) * toExtent / fromExtent + 0.5);
        // Converting a double outside the range of int64_t is undefined, so it is bounded first.
        // 1e12 lies far beyond the coordinate limit, which the last clamp applies.
        offset = static_cast<int64_t>(std::clamp(scaled, -1e12, 1e12));
    }
    return static_cast<int>(std::clamp(offset + toOrigin, -kCoordinateLimit, kCoordinateLimit));
}

template <class Value>
void setAttribute(Dc dc, Value DcAttributes::*attribute, Value value) {
    // The drawable region needs no rebuild here, as no attribute goes into it. Even a new mapping
    // leaves the clip region alone, since that is held in device coordinates.
    if (DcRecord* record = findDc(dc)) record->attributes.*attribute = std::move(value);
}

/// The clip region, or everything the device has when there is none.
Region clipOrEverything(const DcRecord& record) {
    // Not the image's bounds: the clip region survives dcRetarget, and the next image may be
    // larger.
    constexpr int kLimit = kCoordinateLimit;
    return record.clip.value_or(Region(Rect{-kLimit, -kLimit, kLimit, kLimit}));
}

}  // namespace

Point Mapping::toDevice(Point logical) const {
    return {
        mapCoordinate(logical.x, windowOrigin.x, windowExtent.width, viewportOrigin.x, viewportExtent.width),
        mapCoordinate(logical.y, windowOrigin.y, windowExtent.height, viewportOrigin.y,
                      viewportExtent.height)};
}

// The inverse is the same formula with window and viewport exchanged. With scaling, rounding can
// keep a round trip from returning the exact point.
Point Mapping::toLogical(Point device) const {
    return Mapping{viewportOrigin, windowOrigin, viewportExtent, windowExtent}.toDevice(device);
}

// The corners are mapped separately, so extents of opposite sign give swapped edges. Callers that
// need ordered edges must normalize the result.
Rect Mapping::toDevice(const Rect& logical) const {
    const Point first = toDevice(Point{logical.left, logical.top});
    const Point second = toDevice(Point{logical.right, logical.bottom});
    return {first.x, first.y, second.x, second.y};
}

Rect Mapping::toLogical(const Rect& device) const {
    return Mapping{viewportOrigin, windowOrigin, viewportExtent, windowExtent}.toDevice(device);
}

void DcRecord::updateDrawable() {
    drawable = Region(target.image.bounds());
    if (target.visible) drawable.intersect(*target.visible);
    if (!clip) return;
    // Only the clip region is shifted, because the visible part is already in image coordinates.
    // With the origin at (10, 20), a clip from (0, 0) to (5, 5) covers (10, 20) to (15, 25). The
    // copy keeps the stored clip in device coordinates.
    Region inImage = *clip;
    inImage.offset(target.origin);
    drawable.intersect(inImage);
}

Pixel DcRecord::resolve(Color color) const {
    // An index must become a colour before the conversion to a pixel; a context without a palette
    // uses the standard one.
    if (color.isPaletteIndex()) {
        const Palette palette = attributes.palette ? attributes.palette : Palette::standard();
        color = palette.colorAt(color.index());
    }
    return target.image.isMono() ? monoPixelOf(color) : pixelOf(color);
}

DcRecord* findDc(Dc dc) { return contexts().find(dc); }

Dc dcCreate(DcTarget target) {
    const Dc dc = contexts().emplace();
    // Goes through dcRetarget so that the drawable region is computed from the start.
    dcRetarget(dc, std::move(target));
    return dc;
}

void dcDestroy(Dc dc) { contexts().erase(dc); }

void dcRetarget(Dc dc, DcTarget target) {
    DcRecord* record = findDc(dc);
    if (record == nullptr) return;
    record->target = std::move(target);
    record->updateDrawable();
}

OwnedDc::OwnedDc(Bitmap bitmap) : dc_(dcCreate({.image = std::move(bitmap)})) {}

OwnedDc::~OwnedDc() { dcDestroy(dc_); }

DcSaver::DcSaver(Dc dc) : dc_(dc), attributes_(dcAttributes(dc)), clip_(clipRegion(dc)) {}

DcSaver::~DcSaver() {
    DcRecord* record = findDc(dc_);
    // The context may have been destroyed within the scope.
    if (record == nullptr) return;
    record->attributes = std::move(attributes_);
    // Setting the clip rebuilds the drawable region, so an unchanged one is left alone.
    if (record->clip != clip_) setClipRegion(dc_, std::move(clip_));
}

bool dcExists(Dc dc) { return findDc(dc) != nullptr; }

Bitmap dcBitmap(Dc dc) {
    const DcRecord* record = findDc(dc);
    // The caller may read any pixel, so the whole image is brought up to date first.
    if (record != nullptr && record->target.beforeUse)
        record->target.beforeUse(record->target.image.bounds());
    return record != nullptr ? record->target.image : Bitmap();
}

// The reference leads into the live record: it shows later changes and ends with the context. Copy
// it to keep the values, as DcSaver does.
const DcAttributes& dcAttributes(Dc dc) {
    static const DcAttributes defaults;
    const DcRecord* record = findDc(dc);
    return record != nullptr ? record->attributes : defaults;
}

void setPen(Dc dc, const Pen& pen) { setAttribute(dc, &DcAttributes::pen, pen); }

void setBrush(Dc dc, const Brush& brush) { setAttribute(dc, &DcAttributes::brush, brush); }

void setBrushOrigin(Dc dc, Point origin) { setAttribute(dc, &DcAttributes::brushOrigin, origin); }

void setMix(Dc dc, Mix mix) { setAttribute(dc, &DcAttributes::mix, mix); }

void setFillRule(Dc dc, FillRule rule) { setAttribute(dc, &DcAttributes::fillRule, rule); }

void setStretchMode(Dc dc, StretchMode mode) { setAttribute(dc, &DcAttributes::stretchMode, mode); }

void setTextColor(Dc dc, Color color) { setAttribute(dc, &DcAttributes::textColor, color); }

void setBackgroundColor(Dc dc, Color color) { setAttribute(dc, &DcAttributes::backgroundColor, color); }

void setBackgroundMode(Dc dc, BackgroundMode mode) { setAttribute(dc, &DcAttributes::backgroundMode, mode); }

void setFont(Dc dc, Font font) { setAttribute(dc, &DcAttributes::font, font); }

void setTextAnchor(Dc dc, TextAnchorX x, TextAnchorY y) {
    setAttribute(dc, &DcAttributes::textAnchorX, x);
    setAttribute(dc, &DcAttributes::textAnchorY, y);
}

void setCharacterExtra(Dc dc, int pixels) { setAttribute(dc, &DcAttributes::characterExtra, pixels); }

void setTextSmoothing(Dc dc, bool smooth) { setAttribute(dc, &DcAttributes::smoothText, smooth); }

void setPalette(Dc dc, Palette palette) { setAttribute(dc, &DcAttributes::palette, std::move(palette)); }

void setMapping(Dc dc, const Mapping& mapping) {
    const auto usable = [](Size extent) { return extent.width != 0 && extent.height != 0; };
    // An extent of 0 would become a divisor in one direction or the other. A refused mapping
    // leaves the old one in place.
    if (usable(mapping.windowExtent) && usable(mapping.viewportExtent))
        setAttribute(dc, &DcAttributes::mapping, mapping);
}

Point dcGetWindowOrg(Dc dc) { return dcAttributes(dc).mapping.windowOrigin; }

void dcSetWindowOrg(Dc dc, Point origin) {
    if (DcRecord* record = findDc(dc)) record->attributes.mapping.windowOrigin = origin;
}

void dcOffsetWindowOrg(Dc dc, Point delta) { dcSetWindowOrg(dc, dcGetWindowOrg(dc) + delta); }

Color nearestColor(Dc dc, Color color) {
    const DcRecord* record = findDc(dc);
    return record != nullptr ? colorOf(record->resolve(color)) : color.plain();
}

// False means either that there is no context or that nothing is left to draw on; in the second
// case the region is still stored.
bool setClipRegion(Dc dc, std::optional<Region> region) {
    DcRecord* record = findDc(dc);
    if (record == nullptr) return false;
    record->clip = std::move(region);
    record->updateDrawable();
    return !record->drawable.empty();
}

std::optional<Region> clipRegion(Dc dc) {
    const DcRecord* record = findDc(dc);
    return record != nullptr ? record->clip : std::nullopt;
}

bool intersectClipRect(Dc dc, const Rect& rect) {
    const DcRecord* record = findDc(dc);
    if (record == nullptr) return false;
    Region clip = clipOrEverything(*record);
    // An empty rectangle clips everything away. Otherwise a mirrored mapping may swap the edges:
    // with a viewport extent of -1, 2 to 5 becomes -2 to -5, and normalizing gives -5 to -2.
    clip.intersect(rect.empty() ? Rect{} : record->attributes.mapping.toDevice(rect).normalized());
    return setClipRegion(dc, std::move(clip));
}

bool intersectClipRegion(Dc dc, const Region& region) {
    const DcRecord* record = findDc(dc);
    if (record == nullptr) return false;
    Region clip = clipOrEverything(*record);
    clip.intersect(region);
    return setClipRegion(dc, std::move(clip));
}

bool excludeClipRect(Dc dc, const Rect& rect) {
    const DcRecord* record = findDc(dc);
    if (record == nullptr) return false;
    Region clip = clipOrEverything(*record);
    // An empty rectangle excludes nothing, but a context that had no clip region still gets an
    // explicit one.
    if (!rect.empty()) clip.subtract(record->attributes.mapping.toDevice(rect).normalized());
    return setClipRegion(dc, std::move(clip));
}

Rect clipBounds(Dc dc) {
    const DcRecord* record = findDc(dc);
    if (record == nullptr || record->drawable.empty()) return {};
    // Undoes toImage in reverse order: the origin comes off first, then the mapping is inverted.
    return record->attributes.mapping.toLogical(record->drawable.bounds().moved(-record->target.origin))
        .normalized();
}

bool isRectVisible(Dc dc, const Rect& rect) {
    const DcRecord* record = findDc(dc);
    // Tests the region itself, not its bounds, so a rectangle in a gap between its parts is not
    // visible.
    return record != nullptr && record->drawable.intersects(record->toImage(rect).normalized());
}

}  // namespace loom
