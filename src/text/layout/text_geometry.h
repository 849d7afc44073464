#pragma once

// Between positions in a text and points on the screen. Each call first lays out what is stale.

#include "text/object/text_object.h"

namespace loom {

/// Lines count from 0. Above the text is its first line and below it the last.
int textObjLineAtY(TextObject& object, int y);
/// The line in which the caret stands at that position.
int textObjLineOfPos(TextObject& object, int position);
/// The caret's rectangle: one pixel wide and as high as the line.
Rect textObjPointFromPos(TextObject& object, int position);

/// The character that lies under the point.
std::optional<int> textObjCharAtPoint(TextObject& object, Point point);

struct TextInsertionPoint {
    int position = 0;
    bool atLineEnd = false;       ///< Of a wrapped line.
    bool roundedForward = false;  ///< The point is on the character before the position.
};

/// The nearest place between two characters.
TextInsertionPoint textObjPosFromPoint(TextObject& object, Point point);

/// Up to three rectangles that cover a range: the rest of its first line, whole lines between `left` and
/// `right`, and the beginning of its last line.
std::vector<Rect> textObjRangeRects(TextObject& object, TextRange range, int left, int right);

/// Where the word at a position starts and ends. A blank counts as a word.
int textObjWordStart(const TextObject& object, int position);
int textObjWordEnd(const TextObject& object, int position);

struct TextHitInfo {
    int line = 0;  ///< Both count from 1.
    int paragraph = 0;
    std::string word;
};

/// Nothing unless the point is on a visible character.
std::optional<TextHitInfo> textObjHitInfo(TextObject& object, Point point);

}  // namespace loom
