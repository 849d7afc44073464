/*
 * Spells out stored tokens one after another and joins them into source text. `exprTokensToText`
 * passes the bytes of compiled code to `exprStoredText`, which reads their layout and calls
 * `exprTokenText` for each token. Names and separators are looked up during that call, so the same
 * bytes can give different text later. `exprCodeTokens` and `exprIsSingleString` stop at the
 * tokens and build no text.
 */
#include "lang/code/source_text.h"

#include <algorithm>

#include "core/settings/intl.h"
#include "core/text/char_width.h"
#include "core/text/strings.h"
#include "lang/character_map.h"
#include "lang/code/code_layout.h"
#include "lang/functions/function_table.h"
#include "lang/host.h"
#include "lang/variables/user_variables.h"
#include "storage/icons/icon_titles.h"

namespace loom {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// A comment stored as ";note" comes out as "--note". A line continuation is stored without its
// line end, which is added here. Other white space passes unchanged.
std::string spaceText(std::string_view stored) {
    if (stored.starts_with(kStoredCommentMark)) return std::string(kCommentStart).append(stored.substr(1));
    if (stored.starts_with(kLineContinuation)) return std::string(stored).append(kLineEnd);
    return std::string(stored);
}

// Built-in functions are looked up first. Only an id that is not among them is sought among the
// functions of the file, where an empty name is replaced by a reserved title.
std::string functionName(FileIndex file, FunctionId function) {
    if (const SysFuncEntry* entry = sysfnEntry(function)) return std::string(entry->name);
    const std::string name = loadedFunctions().ucdGetFunctionName(file, function);
    return name.empty() ? reservedTitle(ReservedTitle::DeletedFunction) : name;
}

}  // namespace

std::string exprQuoteString(std::string_view text) {
    std::string quoted = "\"";
    while (!text.empty()) {
        // Goes by characters rather than bytes, so that a byte inside a longer character is not
        // taken for a quote or a backslash. The loop ends only because each character has at least
        // one byte.
        const std::string_view character = strCharAt(text);
        if (const size_t escape = kLiteralEscapes.characters.find(character);
            character.size() == 1 && escape != kNotFound) {
            // The two strings of `kLiteralEscapes` run in parallel: a tab is at index 2 of the
            // characters, and index 2 of the letters is "t".
            quoted += {'\\', kLiteralEscapes.letters[escape]};
        } else {
            // A wide character that narrows to a quote gets a backslash too, but is itself kept
            // wide.
            if (character.size() > 1 && strNarrowChar(character, kWidthSymbols) == '"') quoted += '\\';
            quoted += character;
        }
        text.remove_prefix(character.size());
    }
    return quoted + '"';
}

std::string exprVariableText(IconId icon, VariableRef variable) {
    const std::string name = varQualifiedName(icon.file(), variable.id, variable.qualifier(icon));
    return variable.iconAtRunTime ? name + '@' : name;
}

std::string exprTokenText(IconId icon, const Token& token) {
    switch (token.kind) {
    case TokenKind::Integer: return token.text;
    case TokenKind::IntegerConstant: return std::to_string(token.constant);
    case TokenKind::Real: return strReplaceChar(token.text, '.', intlCharacters().decimalChar);
    case TokenKind::String:
    case TokenKind::NativeString: return exprQuoteString(token.text);
    // Translated before it is quoted, so that the escapes fit the characters that are shown.
    case TokenKind::ForeignString: return exprQuoteString(translateForeignValue(token.text));
    case TokenKind::Space:
    case TokenKind::NativeSpace: return spaceText(token.text);
    // Here the translation comes last, because `spaceText` has to see the marks as they were
    // stored.
    case TokenKind::ForeignSpace: return translateForeignRemark(spaceText(token.text));
    case TokenKind::NewLine: return std::string(kLineEnd);
    case TokenKind::Variable: return exprVariableText(icon, token.variable);
    case TokenKind::Function: return functionName(icon.file(), token.function);
    case TokenKind::Symbol: return '#' + token.text;
    case TokenKind::Separator: return {intlCharacters().listChar};
    default: return std::string(tokenSpelling(token.kind));
    }
}

std::vector<Token> exprCodeTokens(const CompiledCode& code) {
    // Copied out, as the layout itself is gone at the end of this statement.
    const std::vector<StoredToken> tokens = readCodeLayout(code.bytes())->tokens;
    return {tokens.begin(), tokens.end()};
}

// A block that cannot be read gives an empty text, just like one without tokens. Use
// `exprStoredText` where the difference matters.
std::string exprTokensToText(IconId icon, const CompiledCode& code) {
    return exprStoredText(icon, code.bytes()).value_or(std::string());
}

std::optional<std::string> exprStoredText(IconId icon, ByteView stored) {
    const std::optional<CodeLayout> layout = readCodeLayout(stored);
    if (!layout) return std::nullopt;
    std::string text;
    for (const Token& token : layout->tokens) text += exprTokenText(icon, token);
    return text;
}

// Whatever else stands beside the literal makes this false: "a" ^ "b" leaves three tokens, and a
// literal in parentheses does too. No tokens at all is also false.
bool exprIsSingleString(const CompiledCode& code) {
    std::vector<Token> tokens = exprCodeTokens(code);
    std::erase_if(tokens, [](const Token& token) { return tokenIsSpace(token.kind); });
    return tokens.size() == 1 && tokenIsString(tokens.front().kind);
}

}  // namespace loom
