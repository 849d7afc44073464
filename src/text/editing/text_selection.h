#pragma once

// The selection, its highlight and the caret. The highlight is changed on the spot through `dc`; without one
// it is left to the painting after the next layout.

#include "platform/drawing/dc_handle.h"
#include "text/object/text_object.h"

namespace loom {

/// Starts or ends the editing, during which the text shows its caret or highlight.
void textObjSetActive(TextObject& object, Dc dc, bool active);
/// Tells no watcher.
void textObjSetSelection(TextObject& object, Dc dc, TextRange range);

/// A press of the mouse button: with Shift it extends the selection, and a double click takes words.
void textObjHitTest(TextObject& object, Dc dc, Point point, bool extend, bool word);
void textObjDragSelect(TextObject& object, Dc dc, Point point);

/// Shows the caret of an active text whose insertion point is visible, and else takes it away.
void textObjUpdateCaret(TextObject& object, Dc dc = {});
/// Does nothing unless this text has the caret.
void textObjDestroyCaret(const TextObject& object);

}  // namespace loom
