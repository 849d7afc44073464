#pragma once

// Inside the editor only: the steps of editing a text.

#include "displayedit/typing/editable_text.h"
#include "displayedit/typing/text_in_edit.h"

namespace loom {

EditableText* textInEdit();

// Both need that no text is in edit.
/// The frontmost text at the point, unless it is in a group. False when there is none.
bool enterTextAt(Point point);
void beginNewText(Point point);

/// Shows or hides the caret and the highlight, as the window becomes active or inactive.
void setEditTextActive(bool active);
/// Lays the text out, and has it and its ruler painted.
void showEditTextChange();
/// Before a key that changes the text. A run of typing is one undo step.
void recordTyping();

/// True while the author is being asked about an expression of the text.
bool isCompilingEditText();
/// For a session that is dropped.
void forgetTextInEdit();

}  // namespace loom
