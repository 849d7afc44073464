/*
 * Declares the parser that turns the tokens of a script into code, one statement after another,
 * and leaves targets, conditions and values to the expression parser. It holds references to its
 * three helpers, which therefore have to outlive it.
 */
#pragma once

// The grammar of statements.

#include "lang/compiler/expression_parser.h"

#include <vector>

namespace loom {

class StatementParser {
public:
    StatementParser(TokenCursor& tokens, Emitter& code, ExpressionParser& expressions)
        : tokens_(tokens), code_(code), expressions_(expressions) {}

    /// Statements, one a line, up to the first line that does not begin one.
    void statementList();

private:
    // A loop whose body is being read. `exits` are the jumps that wait for the address behind the
    // loop.
    struct Loop {
        Emitter::Address start;
        std::vector<Emitter::Address> exits;
    };

    bool atStatement() const;
    void statement();
    void block();
    void endOfBlock(TokenKind word, ExprError otherwise);

    void ifStatement();
    bool thenPart();
    void elsePart();

    void repeatStatement();
    void repeatWith();
    Emitter::Address countingHead(const Target& counter);
    Emitter::Address listHead(const Target& element);
    void headExpression();
    void loopBody(Emitter::Address start);

    void exitStatement();
    void nextStatement();
    Loop& enclosingLoop(const SourceToken& statement);

    TokenCursor& tokens_;
    Emitter& code_;
    ExpressionParser& expressions_;
    // Innermost last; empty outside any loop.
    std::vector<Loop> loops_;
};

}  // namespace loom
