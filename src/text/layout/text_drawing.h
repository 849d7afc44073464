#pragma once

#include "platform/drawing/dc_handle.h"
#include "text/object/text_object.h"

namespace loom {

/// Draws what is visible of the text, or of a part of it, and the highlight of an active one. It first lays
/// out what is stale. Border, scroll bar and caret are not drawn.
void textObjDrawInRect(TextObject& object, Dc dc, std::optional<Rect> part = std::nullopt);
/// The whole text, and then the caret.
void textObjDraw(TextObject& object, Dc dc);

/// The border and the scroll bar, where it has them.
void textObjDrawFrame(TextObject& object, Dc dc);

/// Inverts what is visible of a range.
void textObjInvertRange(TextObject& object, Dc dc, TextRange range);

/// A line one pixel below the baseline.
void textDrawUnderline(Dc dc, Color colour, int left, int right, int baseline);

}  // namespace loom
