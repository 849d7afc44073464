#pragma once

#include "core/ids.h"
#include "graphics/picture/pig_bitmap.h"
#include "graphics/picture/pig_format.h"

namespace loom {

enum class PigHitText : bool { Test, Skip };

/// Whether a click, in the picture's coordinates, touches something that is drawn: outlines are tested with
/// `hitBox`, and bitmaps by their pixels around `point`. Arcs and pies are never hit. Sprites are hit where
/// the media of `icon` say, over their rectangle where those cannot tell, and never without an icon.
PigResult<bool> pigHitTest(ByteView picture, FileIndex file, Point point, const Rect& hitBox,
                           PigHitText text = PigHitText::Test, IconId icon = {});

/// Whether a click at `point` touches a pixel that a bitmap shown in `mode` draws (`mode` below Opaque). A
/// matted or keyed bitmap is hit where its mask is opaque; the others where the image is not white. What
/// cannot be decided is a hit.
bool pigHitsBitmapPixels(const PigBitmap& bitmap, DrawMode mode, Point point);

/// Whether one opaque rectangle or bitmap covers exactly the display bounds.
bool pigIsOpaque(ByteView picture);

}  // namespace loom
