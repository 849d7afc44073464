/*
 * Measures names at the start of a source text and splits a qualified reference into its name and
 * title. The scanner first asks for the length of a reference and later has that same stretch
 * split at its "@". Names may hold blanks, so the reserved words are what separates a name from
 * the keyword after it.
 */
#include "lang/compiler/names.h"

#include "core/text/quoting.h"
#include "core/text/strings.h"

namespace loom {
namespace {

using enum TokenKind;

constexpr TokenKind kReservedWords[] = {Down, Else,   End,  Exit, False, If,   In,    Next, Off,
                                        On,   Repeat, Test, Then, To,    True, While, With};

bool isWordCharacter(char c) { return isAsciiLetter(c) || isAsciiDigit(c) || c == '_'; }

/// Of the quoted title at the start of the text; without its closing quote it ends with the line.
size_t quotedLength(std::string_view text) {
    // Starts past the opening quote and moves by whole characters, so that a second byte that
    // equals a quote or a backslash is not taken for one.
    size_t at = 1;
    while (at < text.size() && text[at] != '\r') {
        if (text[at] == '"') return at + 1;
        if (text[at] == '\\' && at + 1 < text.size()) ++at;
        at += strCharAt(text, at).size();
    }
    return at;
}

}  // namespace

std::optional<TokenKind> exprReservedWordCode(std::string_view word) {
    for (const TokenKind kind : kReservedWords) {
        const std::string_view spelling = tokenSpelling(kind);
        if (word.size() == spelling.size() && strCompareNoCaseAscii(word, spelling) == 0) return kind;
    }
    return std::nullopt;
}

size_t exprNameLength(std::string_view text) {
    size_t length = strIdentifierLength(text);
    if (length == 0 || exprIsReservedWord(text.substr(0, length))) return length;
    // Blanks count only when another plain word follows: in "my score then" the length grows from
    // 2 to 8, and "then" stops it there. Later words may start with a digit.
    for (;;) {
        const size_t wordStart = std::min(text.find_first_not_of(' ', length), text.size());
        size_t wordEnd = wordStart;
        while (wordEnd < text.size() && isWordCharacter(text[wordEnd])) ++wordEnd;
        if (wordEnd == wordStart || exprIsReservedWord(text.substr(wordStart, wordEnd - wordStart)))
            return length;
        length = wordEnd;
    }
}

size_t exprReferenceLength(std::string_view text) {
    const size_t name = exprNameLength(text);
    const std::string_view rest = text.substr(name);
    if (!rest.starts_with('@')) return name;
    return name + 1 + (rest.starts_with("@\"") ? quotedLength(rest.substr(1)) : 0);
}

QualifiedName exprSplitAtReference(std::string_view reference) {
    const size_t at = reference.find('@');
    if (at == kNotFound) return {std::string(reference), std::nullopt};
    return {std::string(reference.substr(0, at)), strUnquote(reference.substr(at + 1))};
}

}  // namespace loom
