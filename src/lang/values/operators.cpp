/*
 * Works out unary and binary operators and puts the result in the first operand. Plain values are
 * computed directly: joins go to concatenate, and the other binary operators turn both sides into
 * numbers for arithmetic. For an object, apply gives buildLike a function that calls apply again
 * on an element, one level deeper.
 */
#include "lang/values/operators.h"

#include "core/text/strings.h"
#include "lang/values/conversion.h"
#include "lang/values/lists.h"
#include "lang/values/value_memory.h"
#include "platform/base/arithmetic.h"

namespace loom {
namespace {

// The outermost object is at depth 0, so 256 nested levels are computed and an object at depth 256
// gives TooComplex.
constexpr int kMaxListDepth = 256;

Value arithmetic(BinaryOperator operation, const Value& a, const Value& b) {
    int32_t exact = 0;
    if (a.isInteger() && b.isInteger() && integerArithmetic(operation, a.integer(), b.integer(), exact))
        return exact;
    // Reached when an integer result does not fit, as 2147483647 + 1 gives 2147483648.0, or has no
    // integer form, as 7 / 2 gives 3.5.
    return realArithmetic(operation, valueToReal(a), valueToReal(b));
}

ExprError concatenate(Value& left, const Value& right) {
    if (!left.isText()) left = valueToText(left);
    if (left.text().size() > kMaxScriptText)
        left = left.text().substr(0, strFitBytes(left.text(), kMaxScriptText));

    const std::string converted = right.isText() ? std::string() : valueToText(right);
    std::string_view more = right.isText() ? right.text() : converted;
    // A text ends at its first NUL, and a number's text holds none.
    if (!right.isText() && !right.isNumber()) more = textBeforeNul(asBytes(converted));
    // The trim above keeps this unsigned subtraction from wrapping. With 29990 bytes on the left,
    // room is 10.
    const size_t room = kMaxScriptText - left.text().size();
    if (more.size() > room) more = more.substr(0, strFitBytes(more, room));
    // Asks for the whole joined length, because appendText may have to copy both parts into a new
    // block.
    if (!valueMemoryHasRoom(left.text().size() + more.size())) return ExprError::OutOfMemory;
    left.appendText(more);
    return ExprError::None;
}

/// Replaces `result` with a new object like `pattern`, whose value at each index `compute` gives.
template <typename Compute>
ExprError buildLike(const ComplexObject& pattern, int depth, Value& result, Compute compute) {
    if (depth == kMaxListDepth) return ExprError::TooComplex;
    Value built = valueNewComplex(pattern.kind());
    if (!built.isObject()) return ExprError::OutOfMemory;
    for (size_t index = 0; index < pattern.values().size(); ++index) {
        Value element;
        if (const ExprError error = compute(index, element); failed(error)) return error;
        Value name = pattern.hasProperties() ? pattern.names()[index] : Value();
        if (failed(listPutNext(*built.object(), index, std::move(name), std::move(element))))
            return ExprError::OutOfMemory;
    }
    // Assigned last, since result may hold the pattern itself and compute still reads from it; an
    // error on the way leaves result as it was.
    result = std::move(built);
    return ExprError::None;
}

ExprError apply(UnaryOperator operation, Value& operand, int depth) {
    if (operation == UnaryOperator::Plus) return ExprError::None;
    if (const ComplexObject* object = operand.object()) {
        return buildLike(*object, depth, operand, [&](size_t index, Value& element) {
            element = object->values()[index];
            return apply(operation, element, depth + 1);
        });
    }
    if (operation == UnaryOperator::Not) {
        operand = valueIsTrue(operand) ? 0 : 1;
    } else {
        const Value number = valueToNumber(operand);
        operand = number.isReal() ? Value(-number.real()) : Value(wrapNegate(number.integer()));
    }
    return ExprError::None;
}

ExprError apply(BinaryOperator operation, Value& left, const Value& right, int depth) {
    if (left.isObject() || right.isObject()) {
        // With two objects the left one decides kind and length. 10 - [1, 2] takes its shape from
        // the right and gives [9, 8].
        const ComplexObject& pattern = left.isObject() ? *left.object() : *right.object();
        return buildLike(pattern, depth, left, [&](size_t index, Value& element) {
            element = left.isObject() ? left.object()->values()[index] : left;
            // Positions count from 1 here. An element without a partner keeps the left value: [1,
            // 2, 3] + [10, 20] gives [11, 22, 3].
            const Value* other = right.isObject() ? right.object()->valueAt(int(index) + 1) : &right;
            return other ? apply(operation, element, *other, depth + 1) : ExprError::None;
        });
    }
    if (operation == BinaryOperator::Concatenate) return concatenate(left, right);
    left = arithmetic(operation, valueToNumber(left), valueToNumber(right));
    return ExprError::None;
}

}  // namespace

ExprError valueApply(UnaryOperator operation, Value& operand) { return apply(operation, operand, 0); }

ExprError valueApply(BinaryOperator operation, Value& left, const Value& right) {
    return apply(operation, left, right, 0);
}

}  // namespace loom
