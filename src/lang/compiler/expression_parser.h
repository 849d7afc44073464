#pragma once

// The grammar of expressions, by recursive descent, emitting code as it goes.

#include "lang/compiler/emitter.h"
#include "lang/compiler/token_cursor.h"

namespace loom {

/// What the code of an assignment's left side leaves on the stack.
struct Target {
    int stackSlots;
    Opcode store;
    Opcode stepInList;
};

class ExpressionParser {
public:
    ExpressionParser(IconId icon, bool inCalculation, TokenCursor& tokens, Emitter& code)
        : icon_(icon), inCalculation_(inCalculation), tokens_(tokens), code_(code) {}

    /// Whether an expression can begin at the current token.
    bool atExpression() const;

    void expression();
    void primary();
    /// A variable with its subscripts, to be assigned to.
    Target target();
    /// The ":=" and the right side after a target.
    void assignTo(const Target& target);

private:
    bool atAssignment() const;
    size_t afterBrackets(size_t ahead) const;

    void logical();
    void comparison();
    void binary(size_t precedence);
    void unary();
    void literal();
    void conditional();
    void listLiteral();
    void listElement();
    /// Answers whether there were subscripts.
    bool variable(bool asReference);
    bool subscripts();

    struct Signature;
    void call();
    Signature signatureOf(const SourceToken& name) const;
    int arguments(const Signature& signature);
    void skipExtraArguments();

    IconId icon_;
    bool inCalculation_;
    TokenCursor& tokens_;
    Emitter& code_;
};

}  // namespace loom
