#pragma once

#include "core/ids.h"
#include "graphics/picture/pig_format.h"

namespace loom {

enum class PigHitText : bool { Test, Skip };

/// Whether a click, in the picture's coordinates, touches something that is drawn: outlines are tested with
/// `hitBox`, and bitmaps by their pixels around `point`. Arcs and pies are never hit, nor sprites, except
/// those whose media say where they are hit: for those the media of `icon` are asked.
PigResult<bool> pigHitTest(ByteView picture, FileIndex file, Point point, const Rect& hitBox,
                           PigHitText text = PigHitText::Test, IconId icon = {});

/// Whether one opaque rectangle or bitmap covers exactly the display bounds.
bool pigIsOpaque(ByteView picture);

}  // namespace loom
