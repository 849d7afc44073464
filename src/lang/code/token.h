#pragma once

// Tokens, and the token stream that compiled code keeps so that its source text can be rebuilt.

#include "core/text/quoting.h"
#include "lang/functions/function_ids.h"
#include "lang/values/variable_ref.h"
#include "platform/base/bytes.h"

#include <optional>
#include <string>
#include <string_view>

namespace loom {

/// Stored in courses. The operator kinds are also the arguments of the operator instructions.
enum class TokenKind : uint8_t {
    EndOfText = 0,
    OpenParen = 1,
    CloseParen = 2,
    Multiply = 3,
    Divide = 4,
    Plus = 5,
    Minus = 6,
    Equal = 7,
    Greater = 8,
    Less = 9,
    LessOrEqual = 10,
    GreaterOrEqual = 11,
    NotEqual = 12,
    And = 13,
    Or = 14,
    Not = 15,
    Assign = 16,
    Integer = 17,
    String = 18,
    Real = 19,
    False = 20,
    True = 21,
    IntegerConstant = 22,  ///< found in stored code only
    NewLine = 23,
    Variable = 24,
    Space = 25,          ///< white space, a comment or a line continuation
    NativeString = 28,   ///< has characters that a character map would translate for the other platform
    ForeignString = 29,  ///< written on the other platform: translated when shown and when run
    NativeSpace = 30,
    ForeignSpace = 31,
    Function = 33,
    Symbol = 34,
    Concatenate = 35,
    Test = 36,
    Power = 37,
    Separator = 38,
    Colon = 39,
    On = 40,
    Off = 41,
    If = 42,
    Then = 43,
    Else = 44,
    End = 45,
    Repeat = 46,
    While = 47,
    Exit = 48,
    Next = 49,
    With = 50,
    To = 51,
    Down = 52,
    OpenBracket = 53,
    CloseBracket = 54,
    In = 55,
};

/// What a backslash can stand before in a string literal.
inline constexpr EscapeSet kLiteralEscapes = {"\r\n\t\"\\", "rnt\"\\"};

inline constexpr std::string_view kCommentStart = "--";
/// The text of a `Space` token starts with this in place of the two dashes of a comment.
inline constexpr char kStoredCommentMark = ';';
/// At the end of a line, joins the next line to it.
inline constexpr char kLineContinuation = '\xAC';

struct Token {
    TokenKind kind = TokenKind::EndOfText;
    std::string text;       ///< of the kinds for which `tokenHasText` holds
    VariableRef variable;   ///< of `Variable`
    FunctionId function{};  ///< of `Function`
    int32_t constant = 0;   ///< of `IntegerConstant`
};

bool tokenIsString(TokenKind kind);
bool tokenIsSpace(TokenKind kind);
/// Whether the kind carries text: literals, white space and comments.
bool tokenHasText(TokenKind kind);

/// How an operator, a bracket or a reserved word is written; empty for the other kinds.
std::string_view tokenSpelling(TokenKind kind);

/// Appends the stored form. A token's text must not contain the byte of its own kind.
void writeToken(ByteWriter& out, const Token& token);

/// Reads one stored token; nothing when it is cut short or of no known kind.
std::optional<Token> readToken(ByteReader& in);

}  // namespace loom
