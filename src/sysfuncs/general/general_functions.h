#pragma once

// The functions that need neither the presentation nor the editors.

#include <cstddef>

namespace loom {

/// What a function answers when its arguments are not of the kinds that it works on.
inline constexpr int kWrongArguments = -1;

/// A text result that would be longer is the empty text, as when memory runs out.
inline constexpr size_t kMaxFunctionText = 4 << 20;

/// Binds all of the below.
void bindGeneralFunctions();

void bindMathFunctions();
void bindValueFunctions();
void bindListFunctions();
void bindGeometryFunctions();
void bindStringFunctions();
void bindLineFunctions();
void bindDateFunctions();
void bindFileFunctions();

}  // namespace loom
