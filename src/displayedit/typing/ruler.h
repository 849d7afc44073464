#pragma once

// The band above the text in edit, with the indents and tab stops of the paragraph at its selection.

#include "displayedit/typing/editable_text.h"

namespace loom {

inline constexpr int kRulerHeight = 15;

void tbRulerDraw(Dc dc, EditableText& text);
/// One of the ruler's handles of editable_text.h, or `None`.
ObjectHandle tbRulerHitTest(EditableText& text, Point point);
void tbRulerRepaint(const EditableText& text);
/// New bounds, made so much wider that the paragraph keeps room between its indents.
Rect tbTextKeepIndents(EditableText& text, Rect bounds);

/// Begins to drag a marker. In the tab area, away from all stops, it adds one instead.
void tbRulerPress(EditableText& text, ObjectHandle part, int x, bool shift);
bool tbRulerIsDragging();
void tbRulerMove(EditableText& text, int x);
/// Changes every paragraph of the selection, as one undo step.
void tbRulerDrop(EditableText& text);
void tbRulerCancel();

}  // namespace loom
