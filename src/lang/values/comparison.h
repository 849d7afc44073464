#pragma once

// The three ways in which values are compared. Texts are always compared with their case.

#include <compare>

#include "lang/values/value.h"

namespace loom {

/// The same type and the same content. Objects are equal only to themselves, references to nothing, and
/// a NaN only to a NaN.
bool valueEqual(const Value& a, const Value& b);

/// The order of sorting and searching: as numbers, unless either is a text or a symbol, then as texts.
/// A NaN comes after every number; objects come after everything else, ordered by their counts.
std::weak_ordering valueCompareOrder(const Value& a, const Value& b);

/// The order behind the relational operators: as texts when both are texts or either is a symbol, else as
/// numbers, where two whose difference is a NaN are equal. Objects come after other values and property
/// lists after other objects; they are then ordered by their counts and by their text forms.
std::partial_ordering valueCompare(const Value& a, const Value& b);

}  // namespace loom
