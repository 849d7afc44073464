#pragma once

// Texts in calculations and variables that cross between platforms. They are marked when they have
// characters from 128 up, and translated when they come from the other platform.

#include <string>
#include <string_view>

namespace loom {

/// Whether a character map is in use and the text has characters that it concerns.
bool textNeedsOriginMark(std::string_view text);

/// For string literals and variables' values; and for comments and descriptions. Each gives the text as it
/// is unless the character map applies to its kind.
std::string translateForeignValue(std::string_view text);
std::string translateForeignRemark(std::string_view text);

}  // namespace loom
