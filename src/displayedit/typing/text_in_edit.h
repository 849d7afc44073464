#pragma once

// The one text that is being typed. Its embedded expressions show their source until it is left.

#include "text/display/text_display_object.h"

namespace loom {

/// Null while no text is in edit. An undo puts another `TextObject` in its place.
TextObject* tbGetEditText();
inline bool tbHasEditText() { return tbGetEditText() != nullptr; }
/// The edited text of that id, also inside a group.
TextDisplayObject* tbFindText(DisplayObjectId id);

/// Chooses the Text tool and enters the text at the point, or starts a new one there. Null when refused.
TextObject* tbEditTextAt(Point point);
/// The same for a known text, of which it selects a range. A member of a group cannot be entered.
TextObject* tbEditText(DisplayObjectId id, TextRange selection);
/// False when an expression does not compile: the text then stays in edit with the fault selected.
bool tbEndTextEditing();

/// Lets `change` alter the text in edit, as one undo step, and shows the result. False without such a text.
bool tbChangeEditText(const std::function<void(TextObject&)>& change);
/// That for replacing its selection.
bool tbInsertText(std::string_view characters);
void tbSelectInEditText(TextRange range);
void tbShowEditCaret(bool shown);

/// Adds a text to the display, as one undo step.
DisplayObjectId tbAddTextObject(OwnedText text);
/// Lays out all edited texts again, after fonts or styles have changed.
void tbReflowTexts();

}  // namespace loom
