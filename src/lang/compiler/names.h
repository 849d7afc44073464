#pragma once

// What counts as a name in source text. Each length is that of the name at the start of the text, and 0
// when there is none.

#include <optional>
#include <string>
#include <string_view>

#include "lang/code/token.h"

namespace loom {

/// The longest name of a variable or a function.
inline constexpr size_t kMaxScriptName = 40;

/// A letter or "_", then letters, digits, "_" and blanks, up to a reserved word and without blanks at
/// the end. A reserved word at the start is a name by itself.
size_t exprNameLength(std::string_view text);

/// A name, which may be empty, with the "@" and the quoted title that follow it.
size_t exprReferenceLength(std::string_view text);

/// Ignores case.
std::optional<TokenKind> exprReservedWordCode(std::string_view word);
inline bool exprIsReservedWord(std::string_view word) { return exprReservedWordCode(word).has_value(); }

struct QualifiedName {
    std::string name;
    /// Without quotes and escapes. Nothing when there is no "@", and empty when no title follows it.
    std::optional<std::string> title;
};

QualifiedName exprSplitAtReference(std::string_view reference);

}  // namespace loom
