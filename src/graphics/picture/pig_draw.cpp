/*
 * Draws pictures by reading their records and painting them one after the other into a context.
 * `PigPainter` moves the origin, asks the clip hook about shapes and bitmaps, and leaves embedded
 * objects to the hook in the request. The functions that make a bitmap, a DIB or a metafile
 * prepare a context and go through `pigDraw`. `SilhouettePainter` is a reader of its own that
 * inverts what it covers. The erase colour and the hosts are shared by all drawing and stay set
 * until they are changed.
 */
#include "graphics/picture/pig_draw.h"

#include "graphics/dib/dib_bitmaps.h"
#include "graphics/offscreen/memory_dc.h"
#include "graphics/picture/metafile_block.h"
#include "graphics/picture/pig_painter.h"
#include "graphics/shapes/primitives.h"
#include "platform/drawing/blit.h"

namespace loom {
namespace {

// The hosts are plain pointers that nothing here owns, so a host must live until another or null
// is set. Without them texts and sprites are drawn as frames.
struct {
    Color eraseColor = kWhite;
    PictureTextHost* textHost = nullptr;
    PictureSpriteHost* spriteHost = nullptr;
} drawing;

/// Narrows the drawing of a bitmap to a part of its destination, where that leaves no seams.
void narrowTo(const Rect& part, PigBitmap& bitmap, Dc dc) {
    if (bitmap.source.size() == bitmap.destination.size()) {
        const Rect shown = part.intersected(bitmap.destination);
        // With the source at (0,0) and the destination at (100,100), a shown part that starts at
        // (150,100) is taken from (50,0) of the source.
        bitmap.source = shown.moved(bitmap.source.topLeft() - bitmap.destination.topLeft());
        bitmap.destination = shown;
        return;
    }
    const int lower = std::min(bitmap.source.height(), bitmap.destination.height());
    const int higher = std::max(bitmap.source.height(), bitmap.destination.height());
    // A scaled bitmap is drawn whole and only the clip region shrinks, so the scaling stays the
    // same. From height 20 to 60 it is clipped, from 20 to 50 it is not. The test for `lower` also
    // keeps the division from a zero height. The caller has to restore the region.
    if (lower > 0 && higher % lower == 0) intersectClipRect(dc, part);
}

// Works by exclusive or: white in a source inverts the context and black leaves it alone, so the
// handlers turn what is covered white and the rest black.
class SilhouettePainter : public PigReader {
public:
    SilhouettePainter(FileIndex file, Dc dc, IconId icon) : PigReader(file), dc_(dc), icon_(icon) {}

private:
    PigError onShape(const PigShape& shape) override {
        // Only what decides the outline is taken from the picture's style; its colours, patterns
        // and mode would spoil the inversion.
        const GraphicStyle inverse{.mode = DrawMode::Inverse,
                                   .shapeFlags = style().shapeFlags,
                                   .arrows = style().arrows,
                                   .penSize = style().penSize};
        pigDrawShape(dc_, shape, inverse, kWhite);
        return PigError::None;
    }

    PigError onEmbedded(const PigEmbedded& embedded) override {
        const bool keyed = style().mode == DrawMode::Matted || style().mode == DrawMode::Transparent;
        if (embedded.kind == PigOpcode::Sprite && keyed && icon_ && drawing.spriteHost) {
            return invertSprite(embedded);
        }
        // OLE objects, texts, and sprites that cannot show their own shape count as their full
        // rectangle.
        return onShape(RectShape{embedded.rect});
    }

    /// Where a sprite lets what is behind it show is told by drawing it once on white and once on black.
    PigError invertSprite(const PigEmbedded& stored) {
        PigEmbedded sprite = stored;
        sprite.rect = drawing.spriteHost->spriteRect(stored, icon_);
        if (sprite.rect.empty()) return PigError::None;
        const Bitmap onWhite(sprite.rect.size());
        const Bitmap onBlack(sprite.rect.size());
        if (!onWhite || !onBlack) return PigError::OutOfMemory;
        onWhite.fill(kWhite);
        onBlack.fill(kBlack);
        for (const Bitmap* ground : {&onWhite, &onBlack}) {
            const OwnedDc dc(*ground);
            // Brings the corner of the sprite, which is in picture coordinates, to (0,0) of the
            // bitmap.
            dcOffsetWindowOrg(dc, sprite.rect.topLeft());
            const PigError error = pigDrawSprite(dc, sprite, icon_, style(), PigSpritePass::Running);
            if (failed(error)) return error;
        }
        const std::span<Pixel> shown = onWhite.pixels();
        const std::span<const Pixel> black = onBlack.pixels();
        for (size_t index = 0; index < shown.size(); ++index) {
            // A red pixel of the sprite is red on both grounds and turns white, so it inverts.
            // Where the ground shows through, the two differ and the pixel turns black.
            shown[index] = shown[index] == black[index] ? kWhitePixel : kBlackPixel;
        }
        drawBitmap(dc_, sprite.rect.topLeft(), onWhite, RasterOp::SourceInvert);
        return PigError::None;
    }

    PigError onBitmap(const PigBitmapHead& head) override {
        const auto bitmap = load(head);
        if (!bitmap) return bitmap.error();
        DibView shape = bitmap->mask.value_or(bitmap->image);
        shape.colors.assign(dibColorCount(shape.header), kWhite);
        // In a bitmap with a colour table, index 0 leaves the context alone and the other indexes
        // invert it. One without a table is combined with its own pixel values.
        if (!shape.colors.empty()) shape.colors.front() = kBlack;
        setStretchMode(dc_, StretchMode::KeepBlack);
        const bool drawn = dibStretchDraw(dc_, shape, head.source, head.destination, RasterOp::SourceInvert);
        return drawn ? PigError::None : PigError::OutOfMemory;
    }

    Dc dc_;
    IconId icon_;
};

}  // namespace

PigError PigPainter::paint(ByteView picture) {
    // Without a context the picture is still read, so that user data reaches its hook and a
    // derived painter can do its work.
    if (!request_.dc) return read(picture);
    const DcSaver saver(request_.dc);
    const Point origin = request_.origin.value_or(pigGetContentBounds(picture).topLeft());
    // With display bounds at (10,10) and an origin of (100,50) the window origin moves by
    // (-90,-40), and the picture's (10,10) appears at (100,50).
    dcOffsetWindowOrg(request_.dc, pigGetBounds(picture).topLeft() - origin);
    return read(picture);
}

PigError PigPainter::onShape(const PigShape& shape) {
    // The hook only decides whether a shape is drawn; one that is partly inside is drawn whole.
    if (request_.dc && partToDraw(pigShapeBounds(shape, style()))) {
        pigDrawShape(request_.dc, shape, style(), drawing.eraseColor);
    }
    return PigError::None;
}

PigError PigPainter::onBitmap(const PigBitmapHead& head) {
    // Asked before loading, so a bitmap outside the clip costs nothing and cannot end the drawing
    // with an error.
    const auto part = request_.dc ? partToDraw(head.destination) : std::nullopt;
    if (!part) return PigError::None;
    auto bitmap = load(head);
    if (!bitmap) return bitmap.error();
    if (!bitmap->hasColors()) return PigError::OutOfMemory;

    // Undoes the clip region that `narrowTo` may set before the next record is drawn.
    const DcSaver saver(request_.dc);
    if (*part != head.destination) narrowTo(*part, *bitmap, request_.dc);
    return pigDrawBitmap(request_.dc, *bitmap, style());
}

PigError PigPainter::onEmbedded(const PigEmbedded& embedded) {
    // The clip hook is not asked here, so the embedded hook also gets objects that lie outside the
    // clip.
    if (!request_.dc || !request_.embedded) return PigError::None;
    const DcSaver saver(request_.dc);
    return request_.embedded(request_.dc, embedded, style());
}

PigError PigPainter::onOther(const PigRecord& record) {
    if (record.opcode == PigOpcode::UserData && request_.userData) {
        ByteReader in = record.fields();
        const uint16_t kind = in.u16();
        request_.userData(kind, in.rest());
    }
    return PigError::None;
}

PigError pigDraw(ByteView picture, FileIndex file, const PigDrawRequest& request) {
    return PigPainter(file, request).paint(picture);
}

void pigSetTextHost(PictureTextHost* host) { drawing.textHost = host; }

void pigSetSpriteHost(PictureSpriteHost* host) { drawing.spriteHost = host; }

PictureSpriteHost* pigSpriteHost() { return drawing.spriteHost; }

PigError pigDrawSprite(Dc dc, const PigEmbedded& sprite, IconId icon, const GraphicStyle& style,
                       PigSpritePass pass) {
    if (drawing.spriteHost) return drawing.spriteHost->drawSprite(dc, sprite, icon, style, pass);
    pigDrawEmbeddedFrame(dc, sprite.rect);
    return PigError::None;
}

PigEmbeddedHook pigStandardHook(IconId icon, PigFieldMode fields) {
    // Without an icon the fields are not shown, whatever mode was asked for.
    if (!icon) fields = PigFieldMode::Nothing;
    // The icon and the mode are copied into the hook, but the hosts are looked up at each drawing,
    // so a hook made earlier follows a change of host.
    return [icon, fields](Dc dc, const PigEmbedded& embedded, const GraphicStyle& style) {
        if (embedded.kind == PigOpcode::Text && drawing.textHost) {
            return drawing.textHost->drawText(dc, embedded, icon, fields);
        }
        if (embedded.kind == PigOpcode::Sprite)
            return pigDrawSprite(dc, embedded, icon, style, PigSpritePass::Running);
        pigDrawEmbeddedFrame(dc, embedded.rect);
        return PigError::None;
    };
}

void pigDrawEmbeddedFrame(Dc dc, const Rect& rect) { gfxDrawRect(dc, {.fillOn = false}, rect, kWhite); }

PigClipHook pigClipTo(const Rect& rect) {
    return [rect](const Rect& asked) {
        // With a rectangle from 0 to 100, a shape from 80 to 120 is answered with 80 to 100.
        return asked.intersects(rect) ? std::optional(asked.intersected(rect)) : std::nullopt;
    };
}

PigError pigDrawToDC(ByteView picture, FileIndex file, Dc dc, Point origin, IconId icon,
                     PigFieldMode fields) {
    return pigDraw(picture, file, {.dc = dc, .origin = origin, .embedded = pigStandardHook(icon, fields)});
}

Bitmap pigToBitmap(ByteView picture, FileIndex file, IconId icon, PigFieldMode fields) {
    const OwnedDc memory = memDCCreate(pigGetBounds(picture).size());
    // A drawing that failed halfway is thrown away and an empty bitmap returned.
    if (!dcExists(memory) || failed(pigDrawToDC(picture, file, memory, {}, icon, fields))) return {};
    return dcBitmap(memory);
}

std::optional<Dib> pigToDib(ByteView picture, FileIndex file, IconId icon, PigFieldMode fields,
                            const Palette& palette) {
    return dibFromBitmap(pigToBitmap(picture, file, icon, fields), 0, palette);
}

MemHandle pigToMetafile(ByteView picture, FileIndex file, IconId icon, PigFieldMode fields) {
    MetafileRecording recording;
    if (!metafileBegin(recording, pigGetBounds(picture).size())) return {};
    // A metafile is drawn without texts, whose layout belongs to the context that shows them.
    const PigEmbeddedHook standard = pigStandardHook(icon, fields);
    const auto withoutTexts = [&](Dc dc, const PigEmbedded& embedded, const GraphicStyle& style) {
        return embedded.kind == PigOpcode::Text ? PigError::None : standard(dc, embedded, style);
    };
    const PigError error =
        pigDraw(picture, file, {.dc = recording.dc, .origin = Point{}, .embedded = withoutTexts});
    // The recording is ended before the error is looked at, because it has to be closed either
    // way; after an error the block is then freed.
    const MemHandle block = metafileEnd(recording);
    if (!failed(error)) return block;
    metafileFree(block);
    return {};
}

PigError pigDrawOffset(Dc dc, ByteView picture, FileIndex file, Point offset, IconId icon) {
    const DcSaver saver(dc);
    // An offset of (5,0) moves the window origin to the left by 5, so the silhouette appears 5 to
    // the right of the picture's own coordinates. The bounds play no part.
    dcOffsetWindowOrg(dc, -offset);
    return SilhouettePainter(file, dc, icon).read(picture);
}

Color pigSetEraseColor(Color color) { return std::exchange(drawing.eraseColor, color); }

Color pigGetEraseColor() { return drawing.eraseColor; }

}  // namespace loom
