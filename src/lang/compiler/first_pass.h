#pragma once

// The compiler's first pass: source text to tokens, with the shape of each statement checked.

#include "lang/compiler/compiler.h"
#include "lang/compiler/scanner.h"

#include <vector>

namespace loom {

/// Scans the whole text into `tokens`, the last of which is `EndOfText`. An "=" that begins a
/// statement's assignment becomes ":=". Stops at the first error.
CompileError exprParse(IconId icon, std::string_view source, const CompileOptions& options,
                       std::vector<SourceToken>& tokens);

}  // namespace loom
