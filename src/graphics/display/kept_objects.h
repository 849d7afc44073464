#pragma once

// What a picture holds and the editor cannot change inside. These objects can be moved, resized, copied
// and given another mode, and write their content back as they found it.

#include "graphics/display/display_object.h"
#include "graphics/picture/pig_bitmap.h"

namespace loom {

class KeptObject : public DisplayObject {
public:
    /// The mode and the fill colours count.
    GraphicStyle style;

    DisplayObject* hitTest(Point point) override;

protected:
    KeptObject(const Rect& bounds, const GraphicStyle& style) : DisplayObject(bounds), style(style) {}
};

class BitmapObject : public KeptObject {
public:
    BitmapObject(const PigBitmap& bitmap, const GraphicStyle& style);

    const Dib& image() const { return image_; }
    const Rect& source() const { return source_; }
    /// Shows another image whole, without a mask; the bounds stay.
    void replaceImage(Dib image);

    void draw(PaintPass& pass) override;
    Error encode(PictureEncoding& encoding) override;

private:
    PigBitmap bitmap() const;

    Dib image_;
    std::optional<Dib> mask_;
    Rect source_;
};

/// An OLE object, a sprite, or a text for which no text object is made. A sprite shows its media, the
/// others a frame.
class EmbeddedObject : public KeptObject {
public:
    EmbeddedObject(const PigEmbedded& embedded, const GraphicStyle& style, IconId icon = {});

    const PigEmbedded& embedded() const { return embedded_; }
    IconId icon() const { return icon_; }
    /// Of a sprite: the stored form of its media element, which keeps its rectangle and crop.
    void setSpriteData(ByteView data, std::optional<Rect> crop);

    void draw(PaintPass& pass) override;
    /// A sprite whose media say where they are hit is hit only there.
    DisplayObject* hitTest(Point point) override;
    Error encode(PictureEncoding& encoding) override;

private:
    Bytes data_;
    PigEmbedded embedded_;
    IconId icon_;
};

/// Whether the object was embedded from another program by an older version; this one keeps it as it is.
bool isOleObject(const DisplayObject& object);

}  // namespace loom
