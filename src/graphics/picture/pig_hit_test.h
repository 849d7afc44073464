#pragma once

#include "core/ids.h"
#include "graphics/picture/pig_format.h"

namespace loom {

enum class PigHitText : bool { Test, Skip };

/// Whether a click, in the picture's coordinates, touches something that is drawn: outlines are tested with
/// `hitBox`, and bitmaps by their pixels around `point`. Arcs, pies and sprites are never hit.
PigResult<bool> pigHitTest(ByteView picture, FileIndex file, Point point, const Rect& hitBox,
                           PigHitText text = PigHitText::Test);

/// Whether one opaque rectangle or bitmap covers exactly the display bounds.
bool pigIsOpaque(ByteView picture);

}  // namespace loom
