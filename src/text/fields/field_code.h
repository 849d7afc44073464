#pragma once

// Where the code of embedded expressions is kept: with an icon, or until then in a table of the program.

#include "lang/code/compiled_code.h"
#include "storage/icons/property_tags.h"
#include "text/object/text_object.h"

namespace loom {

/// Gives its slot, which is negative. No slot is given twice, so that one on the clipboard never comes to
/// name other code.
int32_t embedStoreCode(CompiledCode code);
std::optional<CompiledCode> embedCodeOfSlot(int32_t slot);
void embedFreeSlot(int32_t slot);
/// When the import or the display editing that used the table ends.
void embedFreeCodeTable();

/// The code that a field or link item names, wherever it is.
std::optional<CompiledCode> embedLockCode(IconId icon, int32_t where);

/// Copies the code of the text's fields and links from the icon into the table.
void embedTakeCode(TextObject& object, IconId icon);
/// Stores the code that is in the table, and its dependencies, with the icon or its library icon, under
/// `nextTag` and up; an icon's first is `FirstObjectExpression`. A field that cannot be stored becomes
/// source.
Error embedStoreCodeWithIcon(TextObject& object, IconId icon, PropertyTag& nextTag);

/// The tags under which the icon holds this text's code, in rising order.
std::vector<PropertyTag> embedFieldTags(const TextObject& object);
void embedClearLinkIds(TextObject& object);

}  // namespace loom
