/*
 * Stores an expression's code under its tag and the events it depends on under the tag that
 * belongs to it; source text is compiled first and then goes the same way.
 */
#include "engine/tracking/stored_expression.h"

#include "engine/tracking/dependencies.h"
#include "lang/compiler/compiler.h"
#include "storage/icons/icon_properties.h"
#include "storage/references/reference_update.h"

namespace loom {

Error exStoreExpression(IconId icon, PropertyTag tag, std::string_view source) {
    if (!isExpressionTag(tag) || tag == PropertyTag::Calculation) return Error::InvalidArgument;
    const auto code = exprCompile(icon, source, {.separators = kPlainSeparators});
    if (!code) return Error::InvalidArgument;
    return exStoreCompiledExpression(icon, tag, code->bytes());
}

Error exStoreCompiledExpression(IconId icon, PropertyTag tag, ByteView code) {
    if (!isExpressionTag(tag) || tag == PropertyTag::Calculation) return Error::InvalidArgument;
    const ReferenceUpdate references(icon);
    // If the code cannot be stored, the old dependency list stays too. Otherwise the list is
    // replaced even when the new code depends on nothing.
    if (const Error error = iconPropSet(icon, tag, code); failed(error)) return error;
    return iconPropSet(icon, dependencyTagOf(tag), exExprDependencies(icon, code));
}

}  // namespace loom
