/*
 * Parses expressions by recursive descent and emits postfix code, operands before their operator.
 * From loosest to tightest the layers are assignment, connectives, comparison, the binary levels,
 * prefix operators and primaries. The layers share one token cursor and one emitter, so the order
 * of parsing calls is the order of the instructions. Errors leave by exception, which generate
 * catches. The parser relies on the first pass having already turned the "=" of a statement's
 * assignment into ":=".
 */
#include "lang/compiler/expression_parser.h"

#include "lang/values/conversion.h"
#include "lang/variables/system_variables.h"

#include <array>
#include <string>

namespace loom {
namespace {

using enum TokenKind;

// The slot counts are one for a bare reference, and two for an element: its container and the
// subscript.
constexpr Target kVariableTarget{1, Opcode::Assign, Opcode::StepInList};
constexpr Target kElementTarget{2, Opcode::WriteElement, Opcode::StepElementInList};

/// The operators that group to the left, loosest first.
constexpr std::array<std::array<TokenKind, 2>, 4> kBinaryOperators{
    {{Concatenate, Concatenate}, {Plus, Minus}, {Multiply, Divide}, {Power, Power}}};

bool isRelation(TokenKind kind) { return kind >= Equal && kind <= NotEqual; }

bool isConnective(TokenKind kind) { return kind == And || kind == Or; }

bool isPrefix(TokenKind kind) { return kind == Plus || kind == Minus || kind == Not; }

bool isLiteral(TokenKind kind) {
    return kind == Integer || kind == Real || tokenIsString(kind) || kind == Symbol || kind == True ||
           kind == False || kind == On || kind == Off;
}

bool opensBracket(TokenKind kind) { return kind == OpenParen || kind == OpenBracket; }

Opcode shortCircuitJump(TokenKind connective) { return connective == And ? Opcode::AndJump : Opcode::OrJump; }

}  // namespace

// Callers ask this first so they can end a list of arguments or report an error that fits their
// own construct.
bool ExpressionParser::atExpression() const {
    const TokenKind kind = tokens_.peek().kind;
    return isLiteral(kind) || isPrefix(kind) || opensBracket(kind) || kind == Variable || kind == Function ||
           kind == Test;
}

void ExpressionParser::expression() {
    const TokenCursor::Nesting nesting(tokens_);
    if (atAssignment())
        assignTo(target());
    else
        logical();
}

// For x[1, 2] the code is the reference, 1, ReadElement, 2, ReadElement. Dropping the last
// instruction leaves the container x[1] and the subscript 2 for the store.
Target ExpressionParser::target() {
    if (!variable(true)) return kVariableTarget;
    code_.removeLast();  // the last subscript selects the element to write instead of reading it
    return kElementTarget;
}

void ExpressionParser::assignTo(const Target& target) {
    // Kept so that a missing right side is reported at the ":=" itself and not at whatever follows
    // it.
    const SourceToken& assign = tokens_.peek();
    tokens_.expect(Assign, ExprError::AssignmentExpected);
    if (!atExpression()) TokenCursor::failAt(assign, ExprError::OperandMissing);
    expression();
    // Emitted after the right side, so the target's slots lie below the new value.
    code_.emit(target.store);
}

/// Looks past a variable, the icon after its "@" and its subscripts for ":=".
bool ExpressionParser::atAssignment() const {
    if (!tokens_.at(Variable)) return false;
    size_t ahead = 0;
    while (tokens_.peek(ahead).kind == Variable && tokens_.peek(ahead).variable.iconAtRunTime) ++ahead;
    // Steps over a plain variable, or over an icon of one token after "@". An icon in parentheses
    // is left to the loop below. For "x[1] := 2" this gives 1, the loop moves to 4, and token 4 is
    // the ":=".
    if (!opensBracket(tokens_.peek(ahead).kind)) ++ahead;
    while (opensBracket(tokens_.peek(ahead).kind)) ahead = afterBrackets(ahead);
    return tokens_.peek(ahead).kind == Assign;
}

// Must start at an opening bracket. Both kinds share one count, and matching them is left to the
// real parse. For "[(1)]" the count runs 1, 2, 2, 1, 0 and the result is five tokens further on.
// The end of the text stops the search when a bracket is never closed.
size_t ExpressionParser::afterBrackets(size_t ahead) const {
    int open = 0;
    do {
        const TokenKind kind = tokens_.peek(ahead++).kind;
        if (kind == EndOfText) break;
        if (opensBracket(kind)) ++open;
        if (kind == CloseParen || kind == CloseBracket) --open;
    } while (open > 0);
    return ahead;
}

void ExpressionParser::logical() {
    comparison();
    // Both connectives have the same rank and group to the left, so "a or b and c" reads as "(a or
    // b) and c".
    while (isConnective(tokens_.peek().kind)) {
        const Emitter::Address skip = code_.emit(shortCircuitJump(tokens_.take().kind));
        comparison();
        code_.landHere(skip);
    }
}

/// The left operand stays on the stack to the end, so that "x > 1 & < 5" can test it again.
void ExpressionParser::comparison() {
    const auto relation = [this] {
        const TokenKind operation = tokens_.take().kind;
        binary(0);
        code_.emitOperator(Opcode::Compare, operation);
    };
    binary(0);
    if (!isRelation(tokens_.peek().kind)) return;
    relation();
    // The second token decides who owns the connective. In "x > 1 & < 5" a relation follows, so x
    // is tested again: x, 1, Compare, AndJump, 5, Compare. In "x > 1 & y < 5" the connective is
    // left to logical().
    while (isConnective(tokens_.peek().kind) && isRelation(tokens_.peek(1).kind)) {
        const Emitter::Address skip = code_.emit(shortCircuitJump(tokens_.take().kind));
        relation();
        code_.landHere(skip);
    }
    // Needed only after a relation; a plain operand has returned above with nothing extra beneath
    // it.
    code_.emit(Opcode::DropBelow);
}

// Each level reads its operands one level tighter, so "1 + 2 * 3" emits 1, 2, 3, Multiply, Plus.
// The loop makes equal ranks group to the left: "8 - 3 - 2" emits 8, 3, Minus, 2, Minus.
void ExpressionParser::binary(size_t precedence) {
    if (precedence == kBinaryOperators.size()) return unary();
    const auto [one, other] = kBinaryOperators[precedence];
    binary(precedence + 1);
    while (tokens_.at(one) || tokens_.at(other)) {
        const TokenKind operation = tokens_.take().kind;
        binary(precedence + 1);
        code_.emitOperator(Opcode::Binary, operation);
    }
}

// A prefix binds tighter than any binary operator, power included, so a minus before a base is
// applied before the power. Just one is taken: in "- - 1" the second minus is refused as a missing
// expression.
void ExpressionParser::unary() {
    if (!isPrefix(tokens_.peek().kind)) return primary();
    const TokenKind operation = tokens_.take().kind;
    primary();
    code_.emitOperator(Opcode::Unary, operation);
}

void ExpressionParser::primary() {
    const TokenCursor::Nesting nesting(tokens_);
    switch (tokens_.peek().kind) {
    case OpenParen:
        tokens_.take();
        expression();
        tokens_.expect(CloseParen, ExprError::MissingCloseParen);
        break;
    case Variable: variable(false); break;
    case Function: call(); break;
    case Test: conditional(); break;
    case OpenBracket: listLiteral(); break;
    default: literal(); break;
    }
}

void ExpressionParser::literal() {
    if (!isLiteral(tokens_.peek().kind)) tokens_.fail(ExprError::ExpressionExpected);
    const Token& token = tokens_.take();
    switch (token.kind) {
    case Integer: code_.emitInteger(std::stoi(token.text)); break;  // at most nine digits
    case Real: code_.emitReal(textToDouble(token.text)); break;
    case String: code_.emitText(Opcode::PushText, token.text); break;
    case NativeString: code_.emitText(Opcode::PushNativeText, token.text); break;
    case Symbol: code_.emitText(Opcode::PushSymbol, token.text); break;
    default: code_.emitInteger(token.kind == True || token.kind == On ? 1 : 0); break;
    }
}

// With one instruction for each part, the condition is at 0, JumpIfFalse at 1, the true value at
// 2, Jump at 3 and the false value at 4. The first jump lands at 4 and the second at 5. Without a
// third argument the false branch yields 0, so either way there is a result.
void ExpressionParser::conditional() {
    tokens_.take();
    tokens_.expect(OpenParen, ExprError::MissingOpenParen);
    expression();
    tokens_.expect(Separator, ExprError::TestArgumentCount);
    const Emitter::Address toFalseBranch = code_.emit(Opcode::JumpIfFalse);
    expression();
    const Emitter::Address toEnd = code_.emit(Opcode::Jump);
    code_.landHere(toFalseBranch);
    if (tokens_.accept(Separator))
        expression();
    else
        code_.emitInteger(0);
    code_.landHere(toEnd);
    tokens_.expect(CloseParen, ExprError::MissingCloseParen);
}

void ExpressionParser::listLiteral() {
    tokens_.take();
    // The kind of list is not known yet, but the creation must come before its elements, so the
    // opcode is corrected once a colon turns up.
    const Emitter::Address creation = code_.emit(Opcode::NewList);
    if (tokens_.accept(Colon)) {
        code_.replaceOpcode(creation, Opcode::NewPropertyList);
    } else if (!tokens_.at(CloseBracket)) {
        listElement();
        // The first element settles the kind for the whole list. "[1: 2, 3]" fails because the 3
        // has no colon after it, and "[1, 2: 3]" fails at the closing check below.
        const bool hasProperties = tokens_.at(Colon);
        if (hasProperties) code_.replaceOpcode(creation, Opcode::NewPropertyList);
        for (;;) {
            if (hasProperties) {
                tokens_.expect(Colon, ExprError::InvalidList);
                listElement();
            }
            code_.emit(hasProperties ? Opcode::AddProperty : Opcode::Append);
            if (!tokens_.accept(Separator)) break;
            listElement();
        }
    }
    tokens_.expect(CloseBracket,
                   tokens_.at(Colon) ? ExprError::InvalidList : ExprError::CloseBracketExpected);
}

void ExpressionParser::listElement() {
    if (!atExpression()) tokens_.fail(ExprError::InvalidList);
    expression();
}

bool ExpressionParser::variable(bool asReference) {
    const SourceToken& token = tokens_.take();
    if (!inCalculation_ && sysvarIsCalculationOnly(token.variable.id))
        TokenCursor::failAt(token, ExprError::VariableOnlyInCalculation);
    if (token.variable.iconAtRunTime) {
        // The icon's code comes before the instruction that uses it. As primary() reads a variable
        // together with its subscripts, brackets after an icon held in a variable belong to that
        // icon variable; parentheses around the icon keep them for the outer one.
        primary();
        code_.emitVariable(asReference ? Opcode::PushIconReference : Opcode::PushIconVariable,
                           token.variable);
    } else {
        code_.emitVariable(asReference ? Opcode::PushReference : Opcode::PushVariable, token.variable);
    }
    return subscripts();
}

bool ExpressionParser::subscripts() {
    bool any = false;
    while (tokens_.accept(OpenBracket)) {
        while (!tokens_.accept(CloseBracket)) {
            if (!atExpression()) tokens_.fail(ExprError::InvalidSubscript);
            expression();
            // One read for each subscript, so x[1, 2] and x[1][2] give the same code. target()
            // relies on this being the last instruction emitted.
            code_.emit(Opcode::ReadElement);
            any = true;
            if (!tokens_.at(CloseBracket)) tokens_.expect(Separator, ExprError::InvalidSubscript);
        }
    }
    return any;
}

}  // namespace loom
