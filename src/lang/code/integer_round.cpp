#include "lang/code/integer_round.h"

#include <limits>
#include <optional>

#include "lang/code/program.h"
#include "lang/values/operators.h"

namespace loom {
namespace {

using IntegerKind = IntegerStatement::Kind;

/// The integer statement that does what the loop's statement does, when it gives an integer of integers.
std::optional<IntegerKind> integerKindOf(const LoopStatement& statement) {
    using Kind = LoopStatement::Kind;
    switch (statement.kind) {
    case Kind::Calculate:
        switch (BinaryOperator(statement.operation)) {
        case BinaryOperator::Add: return IntegerKind::Add;
        case BinaryOperator::Subtract: return IntegerKind::Subtract;
        case BinaryOperator::Multiply: return IntegerKind::Multiply;
        default: return {};  // a quotient or a power is a real
        }
    case Kind::Test: return IntegerKind::Test;
    case Kind::Assign: return IntegerKind::Copy;
    case Kind::EndOfRound: return IntegerKind::EndOfRound;
    default: return {};  // an element or a call may give anything
    }
}

/// What the head adds to the counter: counting down by n adds -n, which overflows exactly when
/// subtracting n does.
std::optional<int32_t> countByOf(const Step& countStep, const Step& binary) {
    if (!countStep.operand.isInteger()) return {};
    const int32_t by = countStep.operand.integer();
    switch (BinaryOperator(binary.argument)) {
    case BinaryOperator::Add: return by;
    case BinaryOperator::Subtract:
        if (by == std::numeric_limits<int32_t>::min()) return {};
        return -by;
    default: return {};
    }
}

}  // namespace

IntegerRound integerRoundOf(const CountingLoop& loop, std::span<const Step> steps) {
    const std::span<const Step> head = steps.subspan(size_t(loop.head));
    const std::optional<int32_t> countBy = countByOf(head[2], head[3]);
    if (!countBy || !head[5].operand.isInteger()) return {};
    for (const Value& number : loop.numbers) {
        if (!number.isInteger()) return {};
    }
    IntegerRound round{.countBy = *countBy, .limit = head[5].operand.integer(), .holdsFor = head[6].holdsFor};
    for (const LoopStatement& statement : loop.statements) {
        const std::optional<IntegerKind> kind = integerKindOf(statement);
        if (!kind) return {};
        round.statements.push_back({.kind = *kind,
                                    .target = statement.target,
                                    .left = statement.left,
                                    .right = statement.right,
                                    .holdsFor = statement.holdsFor,
                                    .otherwise = statement.otherwise});
    }
    return round;
}

}  // namespace loom
