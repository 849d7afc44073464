#pragma once

// Runs a prepared counting loop round after round, as its steps would, while its values stay numbers.
// Nothing but these statements runs meanwhile, so the places of the variables, found once, stay right.

#include <array>
#include <span>

#include "lang/interpreter/quick_values.h"

namespace loom {
namespace shortcut {

/// What a round reads, the loop's variables and then its numbers, and where it assigns. False when a
/// variable's place is not known, or one that is assigned holds anything but a number.
struct LoopPlaces {
    std::array<const Value*, kMaxLoopValues> read;
    std::array<Value*, kMaxLoopValues> assigned;

    bool find(const CountingLoop& loop, const VariableAccess& variables) {
        for (size_t index = 0; index < loop.variables.size(); ++index) {
            if (loop.assigned[index]) {
                Value* place = variables.writable(loop.variables[index]);
                if (!place || !place->isNumber()) return false;
                assigned[index] = place;
                read[index] = place;
            } else {
                read[index] = variables.readable(loop.variables[index]);
                if (!read[index]) return false;
            }
        }
        for (size_t number = 0; number < loop.numbers.size(); ++number)
            read[loop.variables.size() + number] = &loop.numbers[number];
        return true;
    }
};

}  // namespace shortcut

/// Goes on from the jump back to the loop's head, whose round is due; `top` holds the reference to the
/// counter. Answers the step to go on with: where a statement could not be done here, where the loop
/// ends, or the jump back once the keyboard is due. Null, and nothing changed, when the rounds cannot
/// start here.
[[gnu::always_inline]] inline const Step* runCountingLoop(const CountingLoop& loop, Value* top,
                                                          const ShortcutContext& run) {
    using namespace shortcut;
    using Kind = LoopStatement::Kind;
    LoopPlaces places;
    Value* counter = run.variables.writable(top->reference());
    if (!counter || !places.find(loop, run.variables)) return nullptr;

    const Step* const head = run.first + loop.head;
    const Step& comparison = head[6];
    const std::span<const LoopStatement> statements = loop.statements;
    for (;;) {
        if (!calculate(head[3], *counter, head[2].operand)) return head;
        bool holds = false;
        if (!compareNumbers(Relation(comparison.argument), comparison.holdsFor, *counter, head[5].operand,
                            holds)) {
            overwrite(top[1], *counter);  // as the head's own shortcut leaves it
            return head + 5;
        }
        if (!holds) return run.first + head[8].argument;

        for (size_t at = 0; at < statements.size();) {
            const LoopStatement& statement = statements[at];
            const Value& left = *places.read[statement.left];
            const Value& right = *places.read[statement.right];
            switch (statement.kind) {
            case Kind::Calculate:
                if (!calculateNumbers(BinaryOperator(statement.operation), left, right,
                                      *places.assigned[statement.target]))
                    return run.first + statement.start;
                ++at;
                break;
            case Kind::AssignNumber:
                overwrite(*places.assigned[statement.target], right);
                ++at;
                break;
            case Kind::Test:
                if (!compareNumbers(Relation(statement.operation), statement.holdsFor, left, right, holds))
                    return run.first + statement.start;
                at = holds ? at + 1 : statement.otherwise;
                break;
            }
        }
        if (--run.roundsUntilWatch <= 0) {
            ++run.roundsUntilWatch;
            return run.first + loop.tail;
        }
    }
}

}  // namespace loom
