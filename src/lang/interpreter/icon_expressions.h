#pragma once

// The compiled code in an icon's properties.

#include "lang/code/compiled_code.h"
#include "storage/icons/property_tags.h"

namespace loom {

/// `MissingRecord` when the icon has no such property, `DamagedFile` when its code is not well formed.
Result<CompiledCode> iconPropCode(IconId icon, PropertyTag tag);

/// Whether the property holds code that is a single string literal, and code that is anything else.
bool iconPropIsSingleString(IconId icon, PropertyTag tag);
bool iconPropIsExpression(IconId icon, PropertyTag tag);

}  // namespace loom
