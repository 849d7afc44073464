#pragma once

// The primitive changes of a text's characters. They draw nothing and tell no watcher.

#include "text/object/text_object.h"

namespace loom {

/// Inserts as much as fits at the start of the selection, and puts the insertion point behind it. The new
/// characters get the pending styles; else those before them, or at a paragraph's start those after them.
void textObjInsert(TextObject& object, std::string_view characters);
/// The styles of the first deleted character become the pending ones.
void textObjDeleteSelection(TextObject& object);
void textObjReplaceSelection(TextObject& object, std::string_view characters);

/// Replaces what an embedded expression shows. An empty value leaves one hidden character.
void textObjSetFieldText(TextObject& object, std::string_view value, TextRange field);

/// Inserts characters, which must fit, so that no item covers them but one that is no style and lies around
/// them. The selection stays as it is.
void textObjInsertUnstyled(TextObject& object, int position, std::string_view characters);

}  // namespace loom
