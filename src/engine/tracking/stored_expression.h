// Giving an icon an expression that the program itself has written.
#pragma once

#include <string_view>

#include "core/ids.h"
#include "platform/base/bytes.h"
#include "platform/base/error.h"
#include "storage/icons/property_tags.h"

namespace loom {

/// Compiles `source`, which has the plain separators, and stores it with its dependencies and references.
/// `InvalidArgument` when it does not compile or the tag is not that of an expression.
Error exStoreExpression(IconId icon, PropertyTag tag, std::string_view source);

/// Stores code compiled already, with its dependencies and references.
Error exStoreCompiledExpression(IconId icon, PropertyTag tag, ByteView code);

}  // namespace loom
