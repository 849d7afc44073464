#pragma once

// The pictures of custom buttons.

#include "graphics/picture/pig_draw.h"

namespace loom {

enum class PigBitmapPlace : bool { AlwaysInline, RecordIfLarge };

/// A picture of one bitmap, with `rect` as its source and destination. Matted and transparent ones get a
/// matte of their white.
PigResult<Bytes> pigBuildButtonImage(const DibView& image, const Rect& rect, FileIndex file, DrawMode mode,
                                     PigBitmapPlace place);

/// A sum over the picture's bitmap data, by which equal images are recognised.
uint32_t pigScanButtonImage(ByteView picture, FileIndex file);
/// The most bits per pixel among its bitmaps; 0 without any.
int pigButtonImageInfo(ByteView picture, FileIndex file);

/// Draw a picture so that the corner of its part `clip` lands on the corner of `place`. Unless the request
/// has a clip hook, only what meets `clip` is drawn.
PigError pigDrawButtonImage(Dc dc, ByteView picture, FileIndex file, const Rect& clip, const Rect& place,
                            PigDrawRequest request = {});
PigError pigDrawButtonMask(Dc dc, RecordId picture, const Rect& clip, const Rect& place,
                           PigDrawRequest request = {}, const PigCaching& caching = {});

/// Draws the picture on white and stretches a part of that onto a context.
PigError pigDrawButtonBitmap(Dc dc, ByteView picture, FileIndex file, const Rect& source,
                             const Rect& destination);

}  // namespace loom
