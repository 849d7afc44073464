/*
 * Cuts source text into tokens, one a call, and turns names into functions and variables on the
 * way. `scan` notes the start, lets `scanAny` choose a reader by the first character, and takes
 * the range from how far `position_` has moved. White space and comments become tokens as well.
 * Errors are returned with a range in the source and not thrown. `exprNormalizeSource` is a
 * separate pass over the text, and its idea of where a string ends has to match that of
 * `scanString`.
 */
#include "lang/compiler/scanner.h"

#include "core/settings/intl.h"
#include "core/text/char_width.h"
#include "core/text/strings.h"
#include "lang/character_map.h"
#include "lang/compiler/name_resolution.h"
#include "lang/functions/function_table.h"
#include "lang/host.h"
#include "lang/values/conversion.h"

namespace loom {
namespace {

using enum TokenKind;

constexpr size_t kReferenceLengthLimit = 410;
constexpr size_t kMaxSymbolName = 255;
constexpr std::string_view kWhiteSpace = " \t\n\v\f";

/// Each comes before any that is the start of it.
constexpr TokenKind kOperators[] = {
    Power,      Assign,   LessOrEqual, NotEqual,     GreaterOrEqual, And,   OpenParen,
    CloseParen, Multiply, Plus,        Minus,        Divide,         Colon, Less,
    Equal,      Greater,  OpenBracket, CloseBracket, Concatenate,    Or,    Not};

size_t whiteSpaceLength(std::string_view text) {
    return std::min(text.find_first_not_of(kWhiteSpace), text.size());
}

bool isWideQuote(std::string_view text) {
    return !strIsSingleByte(text) && strNarrowChar(text, kWidthSymbols) == '"';
}

bool concernsTitle(ExprError error) {
    return error == ExprError::NoSuchIcon || error == ExprError::AmbiguousTitle ||
           error == ExprError::ReservedTitle;
}

}  // namespace

Scanner::Scanner(IconId icon, std::string_view source, Separators separators)
    : icon_(icon), source_(source), separators_(separators) {
    // A separator of 0 stands for no choice by the caller and is filled in from the settings.
    if (!separators_.decimal) separators_.decimal = intlCharacters().decimalChar;
    if (!separators_.list) separators_.list = intlCharacters().listChar;
}

CompileError Scanner::scan(SourceToken& token) {
    start_ = position_;
    const CompileError error = scanAny(token);
    // Computed only now, since `scanWhiteSpace` may have moved `start_` forward.
    token.range = {start_, position_ - start_};
    return error;
}

CompileError Scanner::scanAny(Token& token) {
    const char first = peek();
    // `peek` answers NUL at the end of the text, so that case lands here too and leaves the kind
    // of the fresh token as it was.
    if (first == '\0' || first == '\r' || kWhiteSpace.find(first) != kNotFound) {
        scanWhiteSpace(token);
        return {};
    }
    // A continuation mark that no line end follows moves nothing, and the tests below then treat
    // it like any other character.
    if (first == kLineContinuation && scanContinuation(token)) return {};
    if (rest().starts_with(kCommentStart)) return scanComment(token);
    if (isAsciiLetter(first) || first == '_' || first == '@') return scanName(token);
    // A decimal separator starts a number only before a digit, as in ".5"; otherwise it goes on to
    // the tests below.
    if (isAsciiDigit(first) || (first == separators_.decimal && isAsciiDigit(peek(1)))) {
        scanNumber(token);
        return {};
    }
    if (first == '"') return scanString(token);
    if (first == '#') return scanSymbol(token);
    return scanOperator(token);
}

/// White space at the end of a line or of the text is not kept.
void Scanner::scanWhiteSpace(Token& token) {
    const std::string_view space = rest().substr(0, whiteSpaceLength(rest()));
    position_ += space.size();
    // Blanks before a line end are dropped and `start_` moves past them, so the range covers the
    // line end alone. For two blanks and "\r\n" at offset 0 that is 2 bytes at offset 2.
    if (const size_t lineEnd = position_; scanLineEnd()) {
        token.kind = NewLine;
        start_ = lineEnd;
    } else if (!rest().empty()) {
        token.kind = Space;
        token.text = space;
    }
}

bool Scanner::scanLineEnd() {
    if (peek() != '\r') return false;
    // A line ends with "\r", alone or followed by "\n"; a "\n" on its own counts as white space.
    position_ += peek(1) == '\n' ? 2 : 1;
    return true;
}

bool Scanner::scanContinuation(Token& token) {
    // White space may stand between the mark and the line end, but the token keeps just the mark.
    const size_t length = 1 + whiteSpaceLength(rest().substr(1));
    if (peek(length) != '\r') return false;
    position_ += length;
    scanLineEnd();
    token.kind = Space;
    token.text = kLineContinuation;
    return true;
}

CompileError Scanner::scanComment(Token& token) {
    // The loop below stops in front of a line end or a continuation mark, which is left for the
    // next call.
    position_ += kCommentStart.size();
    token.text = kStoredCommentMark;
    while (peek() != '\0' && peek() != '\r' && peek() != kLineContinuation) takeCharacter(token.text);
    token.kind = textNeedsOriginMark(token.text) ? NativeSpace : Space;
    return refuseOwnKindByte(token);
}

CompileError Scanner::scanName(Token& token) {
    const std::string_view name = rest().substr(0, exprReferenceLength(rest()));
    // The longest reference that passes has 409 bytes.
    if (name.size() >= kReferenceLengthLimit)
        return errorAtStart(ExprError::PartTooLong, kReferenceLengthLimit);
    position_ += name.size();

    if (const std::optional<TokenKind> word = exprReservedWordCode(name)) {
        token.kind = *word;
        return {};
    }
    // The name has been passed already, so this looks beyond it and the blanks after it. A "("
    // behind a line end makes no call, and neither does one behind a reference with "@".
    const bool called = name.find('@') == kNotFound && peek(whiteSpaceLength(rest())) == '(';
    return called ? resolveFunction(name, token) : resolveVariable(name, token);
}

/// A system function hides a loaded one of the same name.
CompileError Scanner::resolveFunction(std::string_view name, Token& token) const {
    const SysFuncEntry* entry = sysfnFindByName(name);
    token.kind = Function;
    // An obsolete system function is passed over, so that a loaded function can answer to its
    // name.
    token.function = entry && entry->category != SysFnCategory::Obsolete
                         ? functionId(entry->id)
                         : loadedFunctions().ucdFindFunction(icon_.file(), name);
    if (token.function != FunctionId::None) return {};
    // The length matters only once the lookup has failed, and then just picks the error.
    const bool tooLong = name.size() > kMaxScriptName;
    return errorAtStart(tooLong ? ExprError::NameTooLong : ExprError::UndefinedFunction, name.size());
}

CompileError Scanner::resolveVariable(std::string_view reference, Token& token) const {
    const Result<VariableRef, ExprError> variable =
        exprResolveVariable(icon_, exprSplitAtReference(reference));
    if (variable) {
        token.kind = Variable;
        token.variable = *variable;
        return {};
    }
    if (!concernsTitle(variable.error())) return errorAtStart(variable.error(), reference.size());
    // Marks the title alone. For `x@"Map"` read from offset 10 the title runs from 3 to 6, which
    // gives 3 bytes at offset 13. Without a quote `find` answers `npos`, adding 1 wraps to 0, and
    // the whole reference is marked.
    const size_t titleStart = reference.find('"') + 1;
    const size_t titleEnd = reference.size() - (reference.ends_with('"') ? 1 : 0);
    return {variable.error(), {start_ + titleStart, titleEnd - titleStart}};
}

void Scanner::scanNumber(Token& token) {
    while (isAsciiDigit(peek())) takeCharacter(token.text);
    // A number with more digits than an integer may have becomes a real, even without a decimal
    // part.
    token.kind = token.text.size() > kMaxIntegerDigits ? Real : Integer;
    if (peek() != separators_.decimal) return;
    ++position_;
    token.kind = Real;
    // The text gets a point whatever the separator is: with a decimal comma, "1,5" is kept as
    // "1.5".
    token.text += '.';
    while (isAsciiDigit(peek())) takeCharacter(token.text);
}

CompileError Scanner::scanString(Token& token) {
    for (++position_; peek() != '"';) {
        // Marks the opening quote, not the place where the text gave out.
        if (peek() == '\0' || peek() == '\r') return errorAtStart(ExprError::MissingQuote, 1);
        if (peek() == '\\') {
            if (const size_t escape = kLiteralEscapes.letters.find(peek(1)); escape != kNotFound) {
                token.text += kLiteralEscapes.characters[escape];
                position_ += 2;
                continue;
            }
            // `exprNormalizeSource` leaves an escaped full-width quote as it is, and here its
            // backslash is dropped. Before any other character that makes no escape, the backslash
            // stays in the text.
            if (peek(1) != '\0' && isWideQuote(rest().substr(1))) ++position_;
        }
        takeCharacter(token.text);
    }
    ++position_;
    token.kind = textNeedsOriginMark(token.text) ? NativeString : String;
    return refuseOwnKindByte(token);
}

CompileError Scanner::scanSymbol(Token& token) {
    const size_t length = strIdentifierLength(rest().substr(1));
    // The limit counts the name without its "#", which the token's text leaves out too.
    if (length == 0 || length > kMaxSymbolName) return errorAtStart(ExprError::InvalidSymbol, 1 + length);
    token.kind = Symbol;
    token.text = rest().substr(1, length);
    position_ += 1 + length;
    return {};
}

CompileError Scanner::scanOperator(Token& token) {
    // Tested ahead of the operators, so a list separator that is also an operator's spelling
    // counts as a separator.
    if (peek() == separators_.list) {
        token.kind = Separator;
        ++position_;
        return {};
    }
    for (const TokenKind kind : kOperators) {
        if (!rest().starts_with(tokenSpelling(kind))) continue;
        token.kind = kind;
        position_ += tokenSpelling(kind).size();
        return {};
    }
    return errorAtStart(ExprError::UnknownOperator, strCharAt(rest()).size());
}

void Scanner::takeCharacter(std::string& text) {
    const std::string_view character = strCharAt(rest());
    text += character;
    position_ += character.size();
}

/// A stored token ends at the next byte that equals its kind, so what followed would be read as tokens.
CompileError Scanner::refuseOwnKindByte(const Token& token) const {
    const char kindByte = char(raw(token.kind));
    if (token.text.find(kindByte) == kNotFound) return {};
    return {ExprError::UnknownOperator, {source_.find(kindByte, start_), 1}};
}

std::string exprNormalizeSource(std::string_view source) {
    enum class Place { Code, String, Comment } place = Place::Code;
    std::string normal;
    bool escaped = false;
    for (size_t at = 0; at < source.size(); at += strCharAt(source, at).size()) {
        const std::string_view character = strCharAt(source, at);
        // The narrowed form also decides what delimits, so a full-width quote can open or close a
        // string.
        const std::string narrow = strNarrow(character, kWidthLetters | kWidthDigits | kWidthSymbols);
        const bool delimits = narrow == "\"" && !escaped && place != Place::Comment;
        normal += place == Place::Code || delimits ? narrow : character;
        // Two backslashes cancel out: in `"\\"` the first sets `escaped`, the second clears it,
        // and the quote then closes the string.
        escaped = place == Place::String && character == "\\" && !escaped;

        // A string without its closing quote ends with its line, so it cannot keep the next line
        // from being narrowed.
        if (character == "\r") {
            place = Place::Code;
        } else if (delimits) {
            place = place == Place::Code ? Place::String : Place::Code;
        } else if (place == Place::Code && normal.ends_with(kCommentStart)) {
            // The test reads the output, so a comment start that has only just been narrowed
            // counts as well.
            place = Place::Comment;
        }
    }
    return normal;
}

}  // namespace loom
