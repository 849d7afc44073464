#pragma once

// Drawing pictures. The context's attributes, origin and clip region are left as they were.

#include "core/memory.h"
#include "graphics/offscreen/rendering.h"
#include "graphics/picture/host.h"

namespace loom {

/// Draws a text, an OLE object or a sprite; the context is in the picture's coordinates.
using PigEmbeddedHook = std::function<PigError(Dc, const PigEmbedded&, const GraphicStyle&)>;

struct PigDrawRequest {
    Dc dc{};
    /// Where the corner of the display bounds goes, in the context's coordinates; by default to the corner
    /// of the content bounds.
    std::optional<Point> origin{};
    /// Asked about every shape and bitmap, in the picture's coordinates.
    PigClipHook clip{};
    /// Without it such records are skipped.
    PigEmbeddedHook embedded{};
    std::function<void(uint16_t kind, ByteView data)> userData{};
};

/// `file` has the picture's bitmap records. An error ends the drawing where it is.
PigError pigDraw(ByteView picture, FileIndex file, const PigDrawRequest& request);

/// Draws texts through the `PictureTextHost`, and OLE objects and sprites as frames.
PigEmbeddedHook pigStandardHook(IconId icon, PigFieldMode fields);
void pigDrawEmbeddedFrame(Dc dc, const Rect& rect);
/// Through the `PictureSpriteHost`; without one, a frame.
PigError pigDrawSprite(Dc dc, const PigEmbedded& sprite, IconId icon, const GraphicStyle& style,
                       PigSpritePass pass);
/// Accepts what lies in a rectangle.
PigClipHook pigClipTo(const Rect& rect);

/// With the standard hook.
PigError pigDrawToDC(ByteView picture, FileIndex file, Dc dc, Point origin, IconId icon = {},
                     PigFieldMode fields = PigFieldMode::Values);

/// The display bounds, drawn on white. None when they are empty or the drawing fails.
Bitmap pigToBitmap(ByteView picture, FileIndex file, IconId icon = {},
                   PigFieldMode fields = PigFieldMode::Values);
std::optional<Dib> pigToDib(ByteView picture, FileIndex file, IconId icon, PigFieldMode fields,
                            const Palette& palette);

/// A new block with a metafile picture of the display bounds moved to the origin. Texts are left out. None
/// when the picture is empty or recording or drawing fails.
MemHandle pigToMetafile(ByteView picture, FileIndex file, IconId icon = {},
                        PigFieldMode fields = PigFieldMode::Values);

/// Inverts the silhouette of a picture, moved by an offset; a second call takes it away. A matted or
/// transparent sprite shows its own shape when the icon that holds the picture is given.
PigError pigDrawOffset(Dc dc, ByteView picture, FileIndex file, Point offset, IconId icon = {});

/// What the shapes of pictures paint with in erase mode; white at first. Answers the previous colour.
Color pigSetEraseColor(Color color);
Color pigGetEraseColor();

// Pictures that are records. Their bitmaps are decoded and scaled once, and then come from the bitmap cache.

struct PigCaching {
    bool addEntries = true;  ///< Otherwise the cache is only read.
    /// If given, the bytes that records and renderings may still take: it is counted down, and the drawing
    /// ends with `OverBudget` before it would be exceeded.
    int64_t* budget = nullptr;
};

/// Without a context it only fills the cache. A picture record that does not exist draws nothing.
PigError pigDrawRecordCached(RecordId picture, const PigDrawRequest& request, const PigCaching& caching = {});

}  // namespace loom
