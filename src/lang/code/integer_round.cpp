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
        case BinaryOperator::Divide: return IntegerKind::RealArithmetic;
        default: return {};  // a power may be either
        }
    case Kind::Test: return IntegerKind::Test;
    case Kind::Assign: return IntegerKind::Copy;
    case Kind::Element: return IntegerKind::Element;  // as long as the element is an integer
    case Kind::Append: return IntegerKind::Append;
    case Kind::Write: return IntegerKind::Write;  // of an integer, at a position that is one
    case Kind::Jump: return IntegerKind::Jump;
    case Kind::Leave: return IntegerKind::Leave;
    case Kind::EndOfRound: return IntegerKind::EndOfRound;
    default: return {};  // a call may give anything
    }
}

/// Marks the variables that the round uses as lists; false unless each of them is a variable used in no
/// other way, so that all other values can be integers.
bool findLists(const CountingLoop& loop, std::span<const IntegerStatement> statements,
               std::vector<bool>& lists) {
    const size_t variables = loop.variables.size();
    lists.assign(variables, false);
    for (const IntegerStatement& statement : statements) {
        if (!isListStatement(statement.kind)) continue;
        if (statement.left >= variables || loop.assigned[statement.left]) return false;
        lists[statement.left] = true;
    }
    using enum CountingLoop::Limit;
    if ((loop.counts && loop.limitKind == CountOf) || loop.walks) {
        if (loop.limit >= variables || loop.assigned[loop.limit]) return false;
        lists[loop.limit] = true;
    }
    const auto isList = [&](uint8_t value) { return value < variables && lists[value]; };
    if (loop.counts && loop.limitKind != CountOf && isList(loop.limit)) return false;
    if (loop.counts && loop.limitKind == Calculated && isList(loop.limitRight)) return false;
    for (const IntegerStatement& statement : statements) {
        using enum IntegerStatement::Kind;
        const IntegerKind kind = statement.kind;
        // Which of its values a statement uses besides the list that it reads, appends to or writes into.
        const bool usesValues = kind != EndOfRound && kind != Jump && kind != Leave;
        const bool target = usesValues && kind != Test && kind != RealTest && kind != Append;
        const bool left = usesValues && kind != Copy && kind != RealCopy && !isListStatement(kind);
        const bool right = usesValues;
        if ((target && isList(statement.target)) || (left && isList(statement.left)) ||
            (right && isList(statement.right)))
            return false;
    }
    return true;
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
    IntegerRound round;
    if (loop.counts) {
        const std::span<const Step> head = steps.subspan(size_t(loop.head));
        const std::optional<int32_t> countBy = countByOf(head[2], head[3]);
        if (!countBy) return {};
        round.countBy = *countBy;
        round.holdsFor = steps[size_t(loop.compare)].holdsFor;
        // A limit calculated on integers is an integer, or the rounds go on in full.
        int32_t unused = 0;
        if (loop.limitKind == CountingLoop::Limit::Calculated &&
            !integerArithmetic(BinaryOperator(loop.limitOperation), 0, 0, unused))
            return {};
    }
    for (const LoopStatement& statement : loop.statements) {
        const std::optional<IntegerKind> kind = integerKindOf(statement);
        if (!kind) return {};
        round.statements.push_back({.kind = *kind,
                                    .target = statement.target,
                                    .left = statement.left,
                                    .right = statement.right,
                                    .holdsFor = statement.holdsFor,
                                    .otherwise = statement.otherwise,
                                    .operation = statement.operation});
    }
    if (!findLists(loop, round.statements, round.lists)) return {};
    return round;
}

}  // namespace loom
