/*
 * Reads statements by recursive descent and emits their code in the same pass, with no tree in
 * between. Forward jumps are emitted before their goal is known and closed later with `landHere`,
 * while loops jump back to an address noted earlier. `loops_` tells `exit repeat` and `next
 * repeat` which loop they belong to. Errors leave as exceptions thrown by the token cursor.
 */
#include "lang/compiler/statement_parser.h"

namespace loom {

using enum TokenKind;

// Stops without an error at whatever begins no statement, so the caller has to check what is left.
void StatementParser::statementList() {
    tokens_.accept(NewLine);
    while (atStatement()) {
        statement();
        if (!tokens_.accept(NewLine)) return;
    }
}

// Has to name the same kinds as the switch in `statement`; a kind listed only there would end a
// block early.
bool StatementParser::atStatement() const {
    const TokenKind kind = tokens_.peek().kind;
    return kind == Variable || kind == Function || kind == Test || kind == If || kind == Repeat ||
           kind == Exit || kind == Next;
}

void StatementParser::statement() {
    const TokenCursor::Nesting nesting(tokens_);
    switch (tokens_.peek().kind) {
    case Variable:
        expressions_.assignTo(expressions_.target());
        code_.emit(Opcode::Pop);
        break;
    case Function:
    case Test:
        expressions_.primary();
        code_.emit(Opcode::Pop);
        break;
    case If: ifStatement(); break;
    case Repeat: repeatStatement(); break;
    case Exit: exitStatement(); break;
    case Next: nextStatement(); break;
    default: tokens_.fail(ExprError::StatementExpected);
    }
}

/// The lines between a heading and the word that closes it.
void StatementParser::block() {
    tokens_.expect(NewLine, ExprError::NewLineExpected);
    while (atStatement()) {
        statement();
        // At the end of the text no new line is asked for, so that a missing `end` is reported as
        // such.
        if (!tokens_.at(EndOfText)) tokens_.expect(NewLine, ExprError::NewLineExpected);
    }
}

void StatementParser::endOfBlock(TokenKind word, ExprError otherwise) {
    tokens_.expect(End, ExprError::EndExpected);
    tokens_.expect(word, otherwise);
}

/// A chain of "else if" is read in a loop, so that its length does not count as nesting.
void StatementParser::ifStatement() {
    std::vector<Emitter::Address> jumpsToEnd;
    for (;;) {
        // Takes the first `if` and also that of each `else if`, so one `end if` closes the whole
        // chain.
        tokens_.take();
        expressions_.expression();
        tokens_.expect(Then, ExprError::ThenExpected);
        const Emitter::Address toElse = code_.emit(Opcode::JumpIfFalse);
        const bool hasElse = thenPart();
        // Has to be emitted before `toElse` lands, or a false condition would run into this jump
        // and skip the else part.
        if (hasElse) jumpsToEnd.push_back(code_.emit(Opcode::Jump));
        code_.landHere(toElse);
        if (!hasElse) break;
        if (!tokens_.at(If)) {
            elsePart();
            break;
        }
    }
    for (const Emitter::Address jump : jumpsToEnd) code_.landHere(jump);
}

/// Answers whether an `else` followed, and takes it.
bool StatementParser::thenPart() {
    if (tokens_.at(NewLine)) {
        block();
        if (!tokens_.at(Else)) {
            endOfBlock(If, ExprError::IfExpected);
            return false;
        }
    } else {
        statement();
        // The new line is taken only if `else` follows; otherwise it stays for the caller, who
        // needs it to end the statement. An `else` on the line after a one-line `if` thus belongs
        // to that `if`.
        if (tokens_.at(NewLine) && tokens_.peek(1).kind == Else) tokens_.take();
    }
    return tokens_.accept(Else);
}

void StatementParser::elsePart() {
    if (!tokens_.at(NewLine)) return statement();
    block();
    endOfBlock(If, ExprError::IfExpected);
}

void StatementParser::repeatStatement() {
    tokens_.take();
    if (tokens_.accept(While)) {
        // Noted ahead of the condition, which is therefore evaluated anew each round.
        const Emitter::Address start = code_.here();
        expressions_.expression();
        loopBody(start);
    } else {
        tokens_.expect(With, ExprError::WhileOrWithExpected);
        repeatWith();
    }
}

/// The target, and the position in the list if there is one, stay on the stack while the loop runs.
void StatementParser::repeatWith() {
    if (!tokens_.at(Variable)) tokens_.fail(ExprError::MalformedRepeatWith);
    const Target target = expressions_.target();
    const bool overList = tokens_.accept(In);
    loopBody(overList ? listHead(target) : countingHead(target));
    // The normal end and `exit repeat` both land here, so the stack is cleared either way.
    for (int slot = 0; slot < target.stackSlots + (overList ? 1 : 0); ++slot) code_.emit(Opcode::Pop);
}

/// Leaves whether to run the body on the stack; answers where each further round starts.
Emitter::Address StatementParser::countingHead(const Target& counter) {
    tokens_.expect(Assign, ExprError::MalformedRepeatWith);
    code_.emit(Opcode::Duplicate, counter.stackSlots);
    headExpression();
    // The code lies in the order start, step, store, test, and the first round jumps over the
    // step. The counter is stored before each test, so `i = 1 to 3` leaves `i` at 4 if the body
    // does not change it. The limit is evaluated again each round.
    const Emitter::Address toFirstRound = code_.emit(Opcode::Jump);
    const bool downward = tokens_.accept(Down);
    tokens_.expect(To, ExprError::MalformedRepeatWith);

    const Emitter::Address nextRound = code_.emit(Opcode::Duplicate, counter.stackSlots);
    code_.emit(Opcode::Duplicate, -counter.stackSlots);
    if (counter.store == Opcode::WriteElement) code_.emit(Opcode::ReadElement);
    code_.emitInteger(1);
    code_.emitOperator(Opcode::Binary, downward ? Minus : Plus);

    code_.landHere(toFirstRound);
    code_.emit(counter.store);
    headExpression();
    code_.emitOperator(Opcode::Compare, downward ? GreaterOrEqual : LessOrEqual);
    code_.emit(Opcode::DropBelow);
    return nextRound;
}

Emitter::Address StatementParser::listHead(const Target& element) {
    // Pushed once, outside the loop, and raised before use, so the first round works with position
    // 1.
    code_.emitInteger(0);
    const Emitter::Address nextRound = code_.here();
    code_.emitInteger(1);
    code_.emitOperator(Opcode::Binary, Plus);
    // Copies the target together with the position above it, so that the originals stay for the
    // next round.
    code_.emit(Opcode::Duplicate, element.stackSlots + 1);
    headExpression();
    code_.emit(element.stepInList);
    return nextRound;
}

void StatementParser::headExpression() {
    if (!expressions_.atExpression()) tokens_.fail(ExprError::MalformedRepeatWith);
    expressions_.expression();
}

void StatementParser::loopBody(Emitter::Address start) {
    // The jump for a head that leaves false is the first of the exits, and each `exit repeat` in
    // the body adds one.
    loops_.push_back({start, {code_.emit(Opcode::JumpIfFalse)}});
    block();
    endOfBlock(Repeat, ExprError::RepeatExpected);
    code_.emitJumpTo(start);
    for (const Emitter::Address jump : loops_.back().exits) code_.landHere(jump);
    loops_.pop_back();
}

void StatementParser::exitStatement() {
    // The reference stays good when the cursor moves on, since it points into the caller's tokens.
    const SourceToken& word = tokens_.take();
    if (tokens_.accept(Repeat))
        enclosingLoop(word).exits.push_back(code_.emit(Opcode::Jump));
    else
        code_.emit(Opcode::End);
}

void StatementParser::nextStatement() {
    const SourceToken& word = tokens_.take();
    tokens_.expect(Repeat, ExprError::RepeatExpected);
    // In a counting loop this start is the step, so the counter still moves on.
    code_.emitJumpTo(enclosingLoop(word).start);
}

StatementParser::Loop& StatementParser::enclosingLoop(const SourceToken& statement) {
    if (loops_.empty()) TokenCursor::failAt(statement, ExprError::OutsideRepeat);
    return loops_.back();
}

}  // namespace loom
