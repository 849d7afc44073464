/*
 * Loads the code stored in an icon's property and tells a lone string literal from any other code,
 * both tests going through the same loader.
 */
#include "lang/interpreter/icon_expressions.h"

#include "lang/code/source_text.h"
#include "storage/icons/icon_properties.h"

namespace loom {

Result<CompiledCode> iconPropCode(IconId icon, PropertyTag tag) {
    const ByteView stored = iconPropView(icon, tag);
    if (stored.empty()) return Error::MissingRecord;
    return CompiledCode::load(stored);
}

bool iconPropIsSingleString(IconId icon, PropertyTag tag) {
    const Result<CompiledCode> code = iconPropCode(icon, tag);
    return code && exprIsSingleString(*code);
}

// Not the opposite of `iconPropIsSingleString`: both are false when the property is missing or its
// code fails to load.
bool iconPropIsExpression(IconId icon, PropertyTag tag) {
    const Result<CompiledCode> code = iconPropCode(icon, tag);
    return code && !exprIsSingleString(*code);
}

}  // namespace loom
