#pragma once

// The expressions and the calculation of an icon, as text.

#include <string>
#include <string_view>

#include "core/ids.h"
#include "storage/icons/property_tags.h"

namespace loom {

/// The source of a stored expression or calculation; empty when the icon has none.
std::string iconExpressionText(IconId icon, PropertyTag tag);
/// The source of the icon's calculation, with lines that end in CR.
std::string iconCalcText(IconId icon);
/// With its dependency list.
void iconDeleteExpression(IconId icon, PropertyTag tag);

/// Compiles the text with the author's help and stores it; a blank one removes it. A failure changes nothing,
/// and `EvalStatus` tells why. The back-references are the caller's.
bool iconExprStore(IconId icon, PropertyTag tag, std::string_view text);

/// A whole number and nothing else: an optional minus sign and digits, after any blanks.
bool isNumberText(std::string_view text);

}  // namespace loom
