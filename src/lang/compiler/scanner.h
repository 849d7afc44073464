#pragma once

// Reads source text one token at a time, and resolves names as it meets them.

#include <string>

#include "lang/code/token.h"
#include "lang/compiler/compiler.h"

namespace loom {

struct SourceToken : Token {
    SourceRange range;
};

class Scanner {
public:
    /// `source` holds no NUL and outlives the scanner.
    Scanner(IconId icon, std::string_view source, Separators separators);

    size_t position() const { return position_; }

    /// Reads the next token into a fresh `token`; at the end of the text that is `EndOfText`.
    CompileError scan(SourceToken& token);

private:
    CompileError scanAny(Token& token);
    void scanWhiteSpace(Token& token);
    bool scanLineEnd();
    bool scanContinuation(Token& token);
    CompileError scanComment(Token& token);
    CompileError scanName(Token& token);
    CompileError resolveFunction(std::string_view name, Token& token) const;
    CompileError resolveVariable(std::string_view reference, Token& token) const;
    void scanNumber(Token& token);
    CompileError scanString(Token& token);
    CompileError scanSymbol(Token& token);
    CompileError scanOperator(Token& token);

    std::string_view rest() const { return source_.substr(position_); }
    char peek(size_t ahead = 0) const {
        return position_ + ahead < source_.size() ? source_[position_ + ahead] : '\0';
    }
    void takeCharacter(std::string& text);
    CompileError refuseOwnKindByte(const Token& token) const;
    CompileError errorAtStart(ExprError code, size_t length) const { return {code, {start_, length}}; }

    IconId icon_;
    std::string_view source_;
    Separators separators_;
    size_t start_ = 0;  ///< Of the token being read.
    size_t position_ = 0;
};

/// On a double-byte system, the source with the full-width letters, digits and signs outside its strings
/// and comments in their half-width forms.
std::string exprNormalizeSource(std::string_view source);

}  // namespace loom
