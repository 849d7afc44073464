/*
 * Implements the objects for bitmaps and for embedded data, which carry content from one picture
 * to the next. The content is copied at construction, placed at the current bounds for drawing and
 * hit testing, and handed to the picture writer by `encode`. Sprites are adopted, measured,
 * hit-tested and made portable by the sprite host; without a host the stored data and the plain
 * box test serve instead.
 */
#include "graphics/display/kept_objects.h"

#include "graphics/display/picture_objects.h"
#include "graphics/picture/host.h"
#include "graphics/picture/pig_draw.h"
#include "graphics/screen/presentation_screen.h"
#include "graphics/shapes/hit_test.h"

namespace loom {
namespace {

// The pen, the patterns and the rest of the writer's style stay as the object before left them.
void adoptModeAndColors(GraphicStyle& written, const GraphicStyle& style) {
    written.mode = style.mode;
    written.fillColor = style.fillColor;
    written.fillBackground = style.fillBackground;
}

}  // namespace

DisplayObject* KeptObject::hitTest(Point point) {
    return hitBoxAround(point).intersects(bounds_) ? this : nullptr;
}

BitmapObject::BitmapObject(const PigBitmap& bitmap, const GraphicStyle& style)
    : KeptObject(bitmap.destination, style), image_(dibCopy(bitmap.image)), source_(bitmap.source) {
    if (bitmap.mask) mask_ = dibCopy(*bitmap.mask);
}

// Built anew for each use with the current bounds as destination, so a moved or resized bitmap is
// drawn and written in its new place.
PigBitmap BitmapObject::bitmap() const { return {image_, mask_, source_, bounds_}; }

void BitmapObject::replaceImage(Dib image) {
    image_ = std::move(image);
    mask_.reset();
    // The old source rectangle counted pixels of the old image, so it cannot be kept.
    source_ = image_.header.bounds();
    // A failure belonged to the old image; the new one is to be tried again.
    flags.clear(ObjectFlag::DrawFailed);
}

void BitmapObject::draw(PaintPass& pass) {
    // After one failure the base class draws instead, and the bitmap is not tried at each paint.
    if (flags.has(ObjectFlag::DrawFailed)) return DisplayObject::draw(pass);
    if (pass.clipTo(bounds_) && failed(pigDrawBitmap(pass.dc, bitmap(), style))) {
        // Set before `invalidate`, so that the next paint takes the branch above.
        flags.set(ObjectFlag::DrawFailed);
        screenNotePaintError();
        invalidate();
    }
}

Error BitmapObject::encode(PictureEncoding& encoding) {
    adoptModeAndColors(encoding.writer.style, style);
    return failed(encoding.writer.write(bitmap())) ? encoding.writer.recordError() : Error::None;
}

EmbeddedObject::EmbeddedObject(const PigEmbedded& embedded, const GraphicStyle& style, IconId icon)
    : KeptObject(embedded.rect, style), data_(copyOf(embedded.data)), embedded_(embedded), icon_(icon) {
    // `data_` holds the object's own copy and `embedded_.data` is set from it; the two must change
    // together, as in `setSpriteData`.
    embedded_.data = data_;
    embedded_.unusedCrop = {};  // A display made anew writes a sprite without a crop with zeros.
    PictureSpriteHost* host = pigSpriteHost();
    if (embedded_.kind == PigOpcode::Sprite && host && icon_) {
        // Comes before the rectangle is asked for, so that the host measures the data the object
        // will keep.
        if (std::optional<Bytes> own = host->adoptSprite(data_, icon_)) setSpriteData(*own, embedded_.crop);
        // A sprite without a rectangle takes that of its media.
        if (bounds_.empty()) bounds_ = embedded_.rect = host->spriteRect(embedded_, icon_);
    }
}

void EmbeddedObject::setSpriteData(ByteView data, std::optional<Rect> crop) {
    data_ = copyOf(data);
    embedded_.data = data_;
    embedded_.crop = crop;
}

void EmbeddedObject::draw(PaintPass& pass) {
    // Of several layers, the lowest is enough.
    const bool due = pass.layers.hasAny(kBufferedLayers) || !layers.hasAny(kBufferedLayers);
    // An object in a buffered layer waits for a pass that has one; an object in none is drawn in
    // whichever pass calls it.
    if (!due || !pass.clipTo(bounds_)) return;
    if (embedded_.kind != PigOpcode::Sprite) return pigDrawEmbeddedFrame(pass.dc, bounds_);
    // `embedded_.rect` follows the bounds only in `encode`, so until then a copy takes the current
    // ones.
    PigEmbedded shown = embedded_;
    shown.rect = bounds_;
    static_cast<void>(pigDrawSprite(pass.dc, shown, icon_, style, PigSpritePass::Editing));
}

DisplayObject* EmbeddedObject::hitTest(Point point) {
    PictureSpriteHost* host = pigSpriteHost();
    if (embedded_.kind != PigOpcode::Sprite || !host || !icon_) return KeptObject::hitTest(point);
    PigEmbedded shown = embedded_;
    shown.rect = bounds_;
    const std::optional<bool> hit = host->hitSprite(shown, icon_, style, point, PigSpritePass::Editing);
    // The host has three answers: no value leaves the decision to the box test, false is a miss,
    // true is a hit.
    if (!hit) return KeptObject::hitTest(point);
    return *hit ? this : nullptr;
}

Error EmbeddedObject::encode(PictureEncoding& encoding) {
    adoptModeAndColors(encoding.writer.style, style);
    embedded_.rect = bounds_;
    PictureSpriteHost* host = pigSpriteHost();
    if (embedded_.kind == PigOpcode::Sprite && host && encoding.options.has(EncodeOption::PortableMedia)) {
        if (const std::optional<Bytes> portable = host->portableSprite(embedded_.data, icon_)) {
            // The portable form goes into a copy, so the object keeps its own data. If the host
            // has none, the stored data is written below.
            PigEmbedded copy = embedded_;
            copy.data = *portable;
            encoding.writer.write(copy);
            return Error::None;
        }
    }
    encoding.writer.write(embedded_);
    return Error::None;
}

bool isOleObject(const DisplayObject& object) {
    const auto* embedded = dynamic_cast<const EmbeddedObject*>(&object);
    return embedded && embedded->embedded().kind == PigOpcode::Ole;
}

}  // namespace loom
