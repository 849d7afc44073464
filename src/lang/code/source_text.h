#pragma once

// Source text rebuilt from the tokens that compiled code keeps. It shows today's names of variables,
// functions and icons, and the regional separators.

#include <optional>
#include <string>

#include "lang/code/compiled_code.h"
#include "lang/code/token.h"

namespace loom {

/// `icon` owns the code. Lines end in CR LF. Empty for code that keeps no tokens.
std::string exprTokensToText(IconId icon, const CompiledCode& code);

/// The same text read straight from stored code, which is not made ready to run: for reading many
/// icons' code. Nothing when the block's parts do not lie within it.
std::optional<std::string> exprStoredText(IconId icon, ByteView stored);

std::string exprTokenText(IconId icon, const Token& token);

/// The name, then "@" and the quoted title when the reference names an icon, or "@" alone when its icon
/// is computed.
std::string exprVariableText(IconId icon, VariableRef variable);

/// The text as a string literal: in quotes, and with what needs it escaped.
std::string exprQuoteString(std::string_view text);

/// The kept tokens, without the end mark.
std::vector<Token> exprCodeTokens(const CompiledCode& code);

/// Whether the source is one string literal, apart from white space and comments.
bool exprIsSingleString(const CompiledCode& code);

}  // namespace loom
