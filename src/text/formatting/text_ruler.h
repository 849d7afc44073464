#pragma once

// What the ruler does to each paragraph of the selection. The changes tell the watchers.

#include "text/object/text_object.h"

namespace loom {

/// The markers stay between these two.
struct RulerLimits {
    int low = 0;
    int high = 0;
};

// Every `x`, and the limits, are in the coordinates of `textRect`.

void textObjRulerAddTab(TextObject& object, int x, bool decimal);
void textObjRulerDeleteTab(TextObject& object, int x);
void textObjRulerMoveTab(TextObject& object, int x, int newX);
void textObjRulerSetTabKind(TextObject& object, int x, bool decimal);
void textObjRulerSetLeftIndents(TextObject& object, int x, RulerLimits limits);
void textObjRulerSetRightIndent(TextObject& object, int x, RulerLimits limits);
void textObjRulerSetFirstIndent(TextObject& object, int indent, RulerLimits limits);

/// Where a paragraph's lines begin and end, measured from the text's left edge as the limits then are.
struct RulerMarkers {
    int left = 0;
    int firstIndent = 0;  ///< From `left`.
    int right = 0;
};

// Each gives the value for one marker that leaves every line some room, with the others where they are.

int rulerClampFirst(const RulerMarkers& markers, RulerLimits limits);
int rulerClampLeft(const RulerMarkers& markers, RulerLimits limits);
int rulerClampRight(const RulerMarkers& markers, RulerLimits limits);

// The same for a style of a text of that width. They leave alone one that does not set all three.

void txtStyleClampIndent(TextStyle& style, int textWidth, RulerLimits limits);
void txtStyleClampLeftMargin(TextStyle& style, int textWidth, RulerLimits limits);
void txtStyleClampRightMargin(TextStyle& style, int textWidth, RulerLimits limits);

}  // namespace loom
