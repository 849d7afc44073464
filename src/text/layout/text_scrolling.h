#pragma once

// A scrolling text is laid out in full and shows a part of its lines, with a scroll bar on their right.

#include "platform/drawing/dc_handle.h"
#include "text/object/text_object.h"

namespace loom {

inline constexpr int kTextScrollBarWidth = 16;
inline constexpr int kMinScrollHeight = 1;

/// For a text that has one already it only sets the height.
void textObjAddScrollBar(TextObject& object, int visibleHeight);
/// The text shows its beginning again.
void textObjRemoveScrollBar(TextObject& object);
/// The author's setting, which needs a scroll bar besides.
void textObjSetScrollingFlag(TextObject& object, bool on);

inline bool textObjHasScrollBar(const TextObject& object) { return object.scrolling && object.scrollBar; }
/// Also while it is edited and has no scroll bar yet.
inline bool textObjIsScrolling(const TextObject& object) {
    return object.scrolling && (object.scrollBar || object.active);
}
inline int textObjScrollBarWidth(const TextObject& object) {
    return textObjIsScrolling(object) ? kTextScrollBarWidth : 0;
}
/// The largest scroll position.
int textObjScrollLimit(const TextObject& object);
inline bool textObjCanScroll(const TextObject& object) {
    return object.scrolling && textObjScrollLimit(object) > 0;
}

/// Sets the visible height.
void textObjSetScrollRange(TextObject& object, int visibleHeight);
/// The nearest greater, or smaller, visible height that cuts no line.
int textSnapVisibleHeight(TextObject& object, int visibleHeight, bool roundUp);
/// The visible height less that of `textRect`; 0 without a scroll bar.
int textObjGetScrollOffset(const TextObject& object);
void textObjSetScrollOffset(TextObject& object, int offset);

inline int textObjGetScrollPos(const TextObject& object) {
    return object.scrollBar ? object.scrollBar->position : 0;
}
/// Moves the lines and has them painted.
void textObjSetScrollPos(TextObject& object, int position);
/// These two answer whether they scrolled. The caret is the moving end of the selection.
bool textObjScrollToLine(TextObject& object, int line);
bool textObjScrollToCaret(TextObject& object);
void textObjMarkCaretScroll(TextObject& object);
/// Scrolls by whole views, and gives the start of the first line that is then fully visible.
int textScrollPages(TextObject& object, int pages);
/// A turn of the wheel away from the reader shows earlier lines, and each notch scrolls by some lines, with
/// the first visible one put at the top. False when the text cannot scroll.
bool textObjScrollByWheel(TextObject& object, int wheelDelta);

// The scroll bar.

/// Empty when there is none.
Rect textObjGetScrollRect(const TextObject& object);
void textObjDrawScrollBar(TextObject& object, Dc dc);
/// Follows a press until its release. False when it is not on the scroll bar or the text cannot scroll.
bool textObjScrollClick(TextObject& object, Point point);

}  // namespace loom
