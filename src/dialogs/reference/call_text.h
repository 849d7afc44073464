#pragma once

// A function's description begins with a line that shows how it is called.

#include <string>
#include <string_view>

namespace loom {

/// That call, without the assignment of its result and the brackets around optional arguments. Empty when
/// the first line has no closing parenthesis.
std::string callInDescription(std::string_view description, bool toEndOfLine = false);

/// The description with `separator` in place of the commas between the call's arguments.
std::string withListSeparator(std::string description, char separator);

}  // namespace loom
