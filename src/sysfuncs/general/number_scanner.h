#pragma once

// Finds the numbers in a text such as a learner's entry: digits, with a sign before them and at most one
// decimal separator before or among them.

#include <optional>
#include <string_view>

#include "lang/values/value.h"

namespace loom {

/// Takes the next number, and all that stands before it, off the front of `rest`.
std::optional<std::string_view> sfNextWord(std::string_view& rest);

/// How many numbers the text has.
int sfWordCount(std::string_view text);

/// Number `n` of the text, counted from 1; 0 when there is none.
Value sfNumbersInString(int n, std::string_view text);

}  // namespace loom
