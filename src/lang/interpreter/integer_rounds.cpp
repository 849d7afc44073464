#include "lang/interpreter/integer_rounds.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "lang/code/real_values.h"

namespace loom {
namespace {

using Kind = IntegerStatement::Kind;

/// What `writeNumber` does with an integer at an integer position of a linear list: replaces the element
/// there, or appends the next. Apart from the rounds, so that their loop stays small where they only read
/// lists.
[[gnu::noinline]] bool writeInteger(ComplexObject& list, int32_t position, int32_t number, bool announce) {
    if (list.valueAt(position)) {
        (void)list.setAt(position, number);
        return true;
    }
    return position == list.count() + 1 && list.appendNumber(number, announce);
}

/// A round's values as integers, numbered as its places, with the counter after them unless the round
/// reads it, and the lists that it uses. Nothing else runs while the rounds do, so a variable that holds
/// a list goes on holding it.
class IntegerValues {
public:
    bool load(const CountingLoop& loop, const RealValues& reals, const Value& counter,
              std::span<const Value* const> read, ListAppending appending) {
        if (!counter.isInteger()) return false;
        appending_ = appending;
        realKinds_ = reals;
        const size_t variables = loop.variables.size();
        for (size_t index = 0; index < variables; ++index) {
            if (loop.integers.lists[index]) {
                if (!read[index]->isLinearList()) return false;
                lists_[index] = &ComplexObject::of(*read[index]);
                continue;
            }
            if (reals[index]) {
                if (!read[index]->isReal()) return false;
                reals_[index] = read[index]->real();
                continue;
            }
            if (!read[index]->isInteger()) return false;
            values_[index] = read[index]->integer();
            if (read[index] == &counter) counter_ = index;
        }
        size_t index = variables + size_t(loop.temporaries);
        for (const Value& number : loop.numbers) {
            if (number.isReal())
                reals_[index++] = number.real();
            else
                values_[index++] = number.integer();
        }
        values_[counter_] = counter.integer();
        return true;
    }

    /// Gives the variables that a round assigns, its temporary values and the counter what they hold here.
    void store(const CountingLoop& loop, Value& counter, std::span<Value* const> assigned) const {
        const size_t variables = loop.variables.size();
        for (size_t index = 0; index < variables + size_t(loop.temporaries); ++index) {
            if (index >= variables || loop.assigned[index]) storeValue(index, *assigned[index]);
        }
        shortcut::overwrite(counter, values_[counter_]);
    }

    int32_t& counter() { return values_[counter_]; }
    int32_t& at(uint8_t index) { return values_[index]; }
    /// Of a value that is a list.
    const ComplexObject& list(uint8_t index) const { return *lists_[index]; }

    /// Runs one round's statements; answers the first whose result would be no integer, or that would do
    /// more than append to a list, with nothing changed by it, or a Leave, or null at the round's end.
    /// `kWithReals` when the round has statements on reals.
    template <bool kWithReals>
    [[gnu::always_inline]] const IntegerStatement* runRound(const IntegerStatement* const statements) {
        int32_t* const values = values_.data();
        // Tests in place of a switch, whose one jump through a table the processor mispredicts as the
        // kinds take turns; the commonest kinds first, and those on reals first of all where there are
        // any, as they would otherwise come last.
        for (const IntegerStatement* statement = statements;;) {
            // Each kind reads its own values, so that the end of a round reads none.
            const auto value = [values](uint8_t index) { return values[index]; };
            int32_t result = 0;
            if (kWithReals && statement->kind > Kind::Write) {
                const IntegerStatement* next = onReals(statements, *statement);
                if (!next) return statement;
                statement = next;
                continue;
            }
            if (statement->kind == Kind::Add) {
                if (!integerArithmetic(BinaryOperator::Add, value(statement->left), value(statement->right),
                                       result))
                    return statement;
            } else if (statement->kind == Kind::Test) {
                const HeldOrders order = orderBit(value(statement->left), value(statement->right));
                statement =
                    (statement->holdsFor & order) != 0 ? statement + 1 : statements + statement->otherwise;
                continue;
            } else if (statement->kind == Kind::EndOfRound) {
                return nullptr;
            } else if (statement->kind == Kind::Copy) {
                result = value(statement->right);
            } else if (statement->kind == Kind::Jump) {
                statement = statements + statement->otherwise;
                continue;
            } else if (statement->kind == Kind::Leave) {
                return statement;  // the steps leave the loop
            } else if (statement->kind == Kind::Subtract) {
                if (!integerArithmetic(BinaryOperator::Subtract, value(statement->left),
                                       value(statement->right), result))
                    return statement;
            } else if (statement->kind < Kind::Element) {
                // A Multiply, the only kind before those on lists: one more test of the kind for
                // equality here, and the compiler makes the tests one jump through a table.
                if (!integerArithmetic(BinaryOperator::Multiply, value(statement->left),
                                       value(statement->right), result))
                    return statement;
            } else if (!onList(*statement, result)) {
                return statement;
            } else if (statement->kind == Kind::Append || statement->kind == Kind::Write) {
                ++statement;
                continue;
            }
            values[statement->target] = result;
            ++statement;
        }
    }

private:
    void storeValue(size_t index, Value& place) const {
        if (realKinds_[index])
            shortcut::overwrite(place, reals_[index]);
        else
            shortcut::overwrite(place, values_[index]);
    }

    /// Does a statement on reals; answers the statement to go on with, or null where a test meets NaN,
    /// which the steps compare in full.
    [[gnu::always_inline]] const IntegerStatement* onReals(const IntegerStatement* statements,
                                                           const IntegerStatement& statement) {
        const auto real = [this](uint8_t index, bool integer) {
            return integer ? values_[index] : reals_[index];
        };
        const double left = real(statement.left, (statement.integerSides & kLeftIsInteger) != 0);
        const double right = real(statement.right, (statement.integerSides & kRightIsInteger) != 0);
        if (statement.kind == Kind::RealTest) {
            if (std::isnan(left) || std::isnan(right)) return nullptr;
            const auto order = HeldOrders(1u << (1 + int(left > right) - int(left < right)));
            return (statement.holdsFor & order) != 0 ? &statement + 1 : statements + statement.otherwise;
        }
        reals_[statement.target] = statement.kind == Kind::RealCopy
                                       ? right
                                       : realArithmetic(BinaryOperator(statement.operation), left, right);
        return &statement + 1;
    }

    /// Reads an integer element into `result`, or appends to a list or writes into it; false, with nothing
    /// changed, where the element is none or no integer, or where appending or writing would do more than
    /// `appendNumber` or `writeNumber` does.
    [[gnu::always_inline]] bool onList(const IntegerStatement& statement, int32_t& result) {
        ComplexObject& list = *lists_[statement.left];
        const int32_t right = values_[statement.right];
        if (statement.kind == Kind::Element) {
            const Value* element = list.valueAt(right);
            if (!element || !element->isInteger()) return false;
            result = element->integer();
            return true;
        }
        if (statement.kind == Kind::Append) return shortcut::appendNumber(list, right, appending_);
        return writeInteger(list, values_[statement.target], right, appending_.announced);
    }

    /// Zero where a temporary value is not yet made, so that handing them all back reads no unset one.
    std::array<int32_t, kMaxLoopValues + 1> values_{};
    /// The values that are reals, at the same indexes.
    std::array<double, kMaxLoopValues> reals_{};
    RealValues realKinds_;
    size_t counter_ = kMaxLoopValues;
    std::array<ComplexObject*, kMaxLoopValues> lists_;  ///< Set for the values that are lists.
    ListAppending appending_;
};

/// The loop's variables that hold reals.
RealValues realsAmong(const CountingLoop& loop, std::span<const Value* const> read) {
    RealValues reals;
    for (size_t index = 0; index < loop.variables.size(); ++index) reals[index] = read[index]->isReal();
    return reals;
}

/// What the head of the rounds does: nothing, in a `repeat while`, or count on and compare with the limit,
/// with the count of the list that is the limit, or with the limit calculated, or step on through a list.
enum class Head : uint8_t { None, CountsToValue, CountsToCount, CountsToCalculation, Walks };

/// Runs rounds until one stops; `kHead` says what the head does, `kWithReals` whether the round has
/// statements on reals. Made for each, so that the rounds test neither.
template <Head kHead, bool kWithReals>
[[gnu::noinline]] IntegerRoundsEnd runRounds(const CountingLoop& loop,
                                             const IntegerStatement* const statements, IntegerValues& values,
                                             int& rounds, const ShortcutContext& run) {
    // Held here rather than read through the loop at each round, since the compiler cannot tell that
    // writing a value leaves them alone.
    const int32_t countBy = loop.integers.countBy;
    const uint8_t limit = loop.limit;
    const uint8_t limitRight = loop.limitRight;
    const uint8_t walked = loop.element;
    const auto limitOperation = BinaryOperator(loop.limitOperation);
    const HeldOrders goesOnFor = loop.integers.holdsFor;
    const int exit = kHead == Head::None || kHead == Head::Walks ? 0 : run.first[loop.compare + 2].argument;
    int roundsLeft = rounds;
    IntegerRoundsEnd end;
    for (;;) {
        if constexpr (kHead == Head::Walks) {
            // The end of the list, and an element that is no integer, the full rounds meet.
            int32_t position = 0;
            if (!integerArithmetic(BinaryOperator::Add, values.counter(), 1, position)) break;
            const Value* element = values.list(limit).valueAt(position);
            if (!element || !element->isInteger()) break;
            values.counter() = position;
            values.at(walked) = element->integer();
        } else if constexpr (kHead != Head::None) {
            int32_t counted = 0;
            // Past the integers, the head counts on with values of any kind.
            if (!integerArithmetic(BinaryOperator::Add, values.counter(), countBy, counted)) break;
            const int32_t uncounted = values.counter();
            values.counter() = counted;
            int32_t limitValue = kHead == Head::CountsToCount ? values.list(limit).count() : values.at(limit);
            // A limit that leaves the integers is compared in full, from the count before.
            if (kHead == Head::CountsToCalculation &&
                !integerArithmetic(limitOperation, values.at(limit), values.at(limitRight), limitValue)) {
                values.counter() = uncounted;
                break;
            }
            if ((goesOnFor & orderBit(counted, limitValue)) == 0) {
                end.after = run.first + exit;
                break;
            }
        }
        if (const IntegerStatement* stopped = values.runRound<kWithReals>(statements)) {
            end.resume = loop.statements.data() + (stopped - statements);
            break;
        }
        if (--roundsLeft <= 0) {
            ++roundsLeft;
            end.after = run.first + loop.tail;
            break;
        }
    }
    rounds = roundsLeft;
    return end;
}

}  // namespace

IntegerRoundsEnd runIntegerRounds(const CountingLoop& loop, Value& counter,
                                  std::span<const Value* const> read, std::span<Value* const> assigned,
                                  ListAppending appending, int& rounds, const ShortcutContext& run) {
    const IntegerRound& round = loop.integers;
    if (round.statements.empty()) return {};
    // The statements on reals follow from the variables that hold reals now.
    std::array<IntegerStatement, kMaxLoopStatements> placed;
    const std::span<IntegerStatement> placedStatements(placed.data(), round.statements.size());
    std::ranges::copy(round.statements, placed.begin());
    RealValues reals = realsAmong(loop, read);
    IntegerValues values;
    if (!placeReals(loop, reals, placedStatements) || !values.load(loop, reals, counter, read, appending))
        return {};

    const IntegerStatement* const statements = placed.data();
    const bool withReals = std::ranges::any_of(
        placedStatements, [](const IntegerStatement& statement) { return statement.kind > Kind::Write; });
    const auto runWith = [&]<Head kHead>() {
        return withReals ? runRounds<kHead, true>(loop, statements, values, rounds, run)
                         : runRounds<kHead, false>(loop, statements, values, rounds, run);
    };
    using enum CountingLoop::Limit;
    const IntegerRoundsEnd end =
        loop.walks                     ? runWith.template operator()<Head::Walks>()
        : !loop.counts                 ? runWith.template operator()<Head::None>()
        : loop.limitKind == CountOf    ? runWith.template operator()<Head::CountsToCount>()
        : loop.limitKind == Calculated ? runWith.template operator()<Head::CountsToCalculation>()
                                       : runWith.template operator()<Head::CountsToValue>();
    values.store(loop, counter, assigned);
    return end;
}

}  // namespace loom
