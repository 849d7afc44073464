#pragma once

// The reading position of the compiler's second pass.

#include "lang/compiler/compiler.h"
#include "lang/compiler/scanner.h"

#include <span>
#include <vector>

namespace loom {

/// Walks the tokens that matter to the grammar: no white space, and one new line for a run of them.
/// Errors are thrown as `CompileError`; `exprCompile` catches them.
class TokenCursor {
public:
    /// `tokens` ends with `EndOfText` and outlives the cursor.
    explicit TokenCursor(std::span<const SourceToken> tokens);

    /// The token `ahead` places on; `EndOfText` from the end of the text on.
    const SourceToken& peek(size_t ahead = 0) const;
    bool at(TokenKind kind) const { return peek().kind == kind; }
    bool atLineEnd() const { return at(TokenKind::NewLine) || at(TokenKind::EndOfText); }

    const SourceToken& take();
    /// Takes the current token when it is of that kind.
    bool accept(TokenKind kind);
    void expect(TokenKind kind, ExprError otherwise);

    /// Fails at the current token, or at the last one when the text has ended.
    [[noreturn]] void fail(ExprError error) const;
    [[noreturn]] static void failAt(const SourceToken& token, ExprError error);

    /// Held by each rule that can contain itself without a bracket, to bound the recursion.
    class Nesting {
    public:
        explicit Nesting(TokenCursor& cursor);
        ~Nesting() { --cursor_.nesting_; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        TokenCursor& cursor_;
    };

private:
    std::vector<const SourceToken*> tokens_;
    size_t position_ = 0;
    int nesting_ = 0;
};

}  // namespace loom
