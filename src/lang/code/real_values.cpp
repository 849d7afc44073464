#include "lang/code/real_values.h"

#include "lang/values/operators.h"

namespace loom {
namespace {

using Kind = IntegerStatement::Kind;

bool assigns(Kind kind) {
    return kind == Kind::Add || kind == Kind::Subtract || kind == Kind::Multiply || kind == Kind::Copy ||
           kind == Kind::Element || kind == Kind::RealArithmetic;
}

/// Whether the statement, which assigns, gives a real: a quotient always, arithmetic or a copy of a real.
bool givesReal(const IntegerStatement& statement, const RealValues& reals) {
    switch (statement.kind) {
    case Kind::RealArithmetic: return true;
    case Kind::Copy: return reals[statement.right];
    case Kind::Element: return false;  // the round on integers reads integer elements only
    default: return reals[statement.left] || reals[statement.right];
    }
}

/// Which of the values that it reads are integers, to be read as reals.
uint8_t integerSidesOf(const IntegerStatement& statement, const RealValues& reals) {
    return uint8_t((reals[statement.left] ? 0 : kLeftIsInteger) |
                   (reals[statement.right] ? 0 : kRightIsInteger));
}

}  // namespace

bool placeReals(const CountingLoop& loop, RealValues& reals, std::span<IntegerStatement> statements) {
    const size_t firstNumber = loop.variables.size() + size_t(loop.temporaries);
    for (size_t index = 0; index < loop.numbers.size(); ++index)
        reals[firstNumber + index] = loop.numbers[index].isReal();
    // A real assigned anywhere makes its variable a real everywhere, and that may make more reals.
    for (bool more = true; more;) {
        more = false;
        for (const IntegerStatement& statement : statements) {
            if (!assigns(statement.kind) || reals[statement.target] || !givesReal(statement, reals)) continue;
            reals[statement.target] = true;
            more = true;
        }
    }
    if (loop.counts && reals[loop.limit]) return false;
    if (loop.walks && reals[loop.element]) return false;
    if (loop.counts && loop.limitKind == CountingLoop::Limit::Calculated && reals[loop.limitRight])
        return false;
    for (IntegerStatement& statement : statements) {
        // A list's position, or what is appended to it or written into it, is read as an integer.
        if (isListStatement(statement.kind) && reals[statement.right]) return false;
        if (statement.kind == Kind::Write && reals[statement.target]) return false;
        if (statement.kind == Kind::Test) {
            if (!reals[statement.left] && !reals[statement.right]) continue;
            statement.kind = Kind::RealTest;
        } else if (assigns(statement.kind)) {
            if (givesReal(statement, reals) != reals[statement.target]) return false;
            if (!reals[statement.target]) continue;
            statement.kind = statement.kind == Kind::Copy ? Kind::RealCopy : Kind::RealArithmetic;
        } else {
            continue;
        }
        statement.integerSides = integerSidesOf(statement, reals);
    }
    return true;
}

}  // namespace loom
