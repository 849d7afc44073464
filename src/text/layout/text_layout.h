#pragma once

// Breaking a text into lines, and the rectangles that hold them. Measuring needs no drawing context.

#include "text/object/text_object.h"

namespace loom {

/// With the closing entry. A text that needs more keeps the lines that it had.
inline constexpr size_t kMaxLineEntries = 4681;

struct TextLayoutResult {
    int bottom = 0;  ///< Of the text, or of the visible part of one with a scroll bar.
    Rect changed;    ///< What needs painting since the last call.
    /// `TooManyLines`, of which the user has been told, or `OutOfMemory`.
    Error error = Error::None;
};

/// Lays out what is stale. The visible height of a scrolling text stays as it is.
TextLayoutResult textObjLayout(TextObject& object);
/// The same for all lines.
TextLayoutResult textObjLayoutAll(TextObject& object);
/// For whoever reads `lines`: lays out what is stale, and leaves the report to the next `textObjLayout`.
Error textObjUpdateLines(TextObject& object);

/// The index of the last line that starts at or before the position, by the lines as they are.
int textObjLineAt(const TextObject& object, int position);

void textObjSetLineSpacing(TextObject& object, int16_t spacing);

/// A frame of the same size takes the lines along; any other has them laid out anew.
void textObjMoveFrame(TextObject& object, const Rect& frame);
/// Goes with `textObjMoveFrame`: by itself it makes nothing stale.
inline void textObjSetTextRect(TextObject& object, const Rect& rect) { object.textRect = rect; }
/// Moves only the lines.
void textObjMoveLines(TextObject& object, Point offset);
/// Moves both rectangles and the lines.
void textObjMoveBy(TextObject& object, Point offset);

/// The part of `textRect` that shows; for a scrolling text it may also be higher.
Rect textObjVisibleRect(const TextObject& object);
/// The same with the scroll bar, and its inverse.
Rect textObjGetFullRect(const TextObject& object);
void textObjSetFullRect(TextObject& object, const Rect& rect);
/// With the scroll bar and the border.
Rect textObjGetOuterRect(const TextObject& object);

/// The largest x that the end of a line reaches.
int textObjWidestLine(TextObject& object);
/// The start of the last line whose top is at most `pageHeight` below that of the position's line; 0 for a
/// position at the end.
int textObjPageEnd(TextObject& object, int position, int pageHeight);

}  // namespace loom
