/*
 * Filters the scanned tokens once into a list of pointers and then steps through it for the
 * parser. `EndOfText` is never passed, so there is a current token at any time, and a failed
 * expectation leaves as an exception.
 */
#include "lang/compiler/token_cursor.h"

#include <algorithm>

namespace loom {
namespace {

constexpr int kMaxNesting = 256;

}

TokenCursor::TokenCursor(std::span<const SourceToken> tokens) {
    for (const SourceToken& token : tokens) {
        const bool repeatsNewLine = token.kind == TokenKind::NewLine && !tokens_.empty() &&
                                    tokens_.back()->kind == TokenKind::NewLine;
        if (!tokenIsSpace(token.kind) && !repeatsNewLine) tokens_.push_back(&token);
    }
}

const SourceToken& TokenCursor::peek(size_t ahead) const {
    return *tokens_[std::min(position_ + ahead, tokens_.size() - 1)];
}

const SourceToken& TokenCursor::take() {
    const SourceToken& token = peek();
    if (token.kind != TokenKind::EndOfText) ++position_;
    return token;
}

bool TokenCursor::accept(TokenKind kind) {
    if (!at(kind)) return false;
    take();
    return true;
}

void TokenCursor::expect(TokenKind kind, ExprError otherwise) {
    if (!accept(kind)) fail(otherwise);
}

void TokenCursor::fail(ExprError error) const {
    // With no token taken yet there is no earlier one to mark, so the current one serves.
    const bool ended = at(TokenKind::EndOfText) && position_ > 0;
    failAt(ended ? *tokens_[position_ - 1] : peek(), error);
}

void TokenCursor::failAt(const SourceToken& token, ExprError error) {
    throw CompileError{error, token.range};
}

TokenCursor::Nesting::Nesting(TokenCursor& cursor) : cursor_(cursor) {
    // Tested before counting: when a constructor throws, its destructor does not run, and the
    // count would stay one too high.
    if (cursor_.nesting_ == kMaxNesting) cursor_.fail(ExprError::TooComplex);
    ++cursor_.nesting_;
}

}  // namespace loom
