#pragma once

#include <functional>

#include "lang/compiler/compiler.h"

namespace loom {

/// Selects a part of the text that is being compiled; an empty range at 0 selects nothing.
using SourceHighlighter = std::function<void(SourceRange)>;

/// Compiles what the author has typed and helps with its faults: offers to create an unknown variable and to
/// load an unknown function, and explains anything else in an alert. After an error the faulty text has been
/// highlighted and nothing more need be said. For the script of a calculation, hold a `CalculationContext`.
Result<CompiledCode, CompileError> compileExpressionInteractive(IconId icon, std::string_view source,
                                                                const CompileOptions& options = {},
                                                                const SourceHighlighter& highlight = {});

}  // namespace loom
