#include "lang/interpreter/counting_rounds.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>

#include "lang/functions/binding.h"
#include "lang/interpreter/integer_rounds.h"
#include "lang/interpreter/run.h"
#include "lang/values/lists.h"
#include "platform/base/scope.h"

namespace loom {
namespace {

/// What a round reads, the loop's variables, its temporary values and then its numbers, and where it
/// assigns.
struct LoopPlaces {
    std::array<const Value*, kMaxLoopValues> read;
    std::array<Value*, kMaxLoopValues> assigned;
    /// Numbers only, so that they own nothing.
    std::array<Value, kMaxLoopValues> temporaries;
    /// The places of the variables that a round assigns, first to last.
    std::array<Value*, kMaxLoopValues> assignedVariables;
    size_t assignedVariableCount = 0;
    /// Asked again after each call.
    ListAppending appending;

    /// False when a variable's place is not known, or one that is assigned holds anything but a number.
    bool find(const CountingLoop& loop, const VariableAccess& variables) {
        // A statement that uses one value, and the end of a round, still name two.
        static const Value kUnused;
        read.fill(&kUnused);
        for (size_t index = 0; index < loop.variables.size(); ++index) {
            if (loop.assigned[index]) {
                Value* place = variables.writable(loop.variables[index]);
                if (!place || !place->isNumber()) return false;
                assigned[index] = place;
                read[index] = place;
                assignedVariables[assignedVariableCount++] = place;
            } else {
                read[index] = variables.readable(loop.variables[index]);
                if (!read[index]) return false;
            }
        }
        size_t index = loop.variables.size();
        for (int temporary = 0; temporary < loop.temporaries; ++temporary, ++index) {
            assigned[index] = &temporaries[size_t(temporary)];
            read[index] = assigned[index];
        }
        for (const Value& number : loop.numbers) read[index++] = &number;
        appending = {sysfnIsBound(SysFn::AddLinear), variableStore().exVarChangesListened()};
        return true;
    }

    /// After other code ran on the same places: whether the variables that a round assigns still hold
    /// numbers, so that it may go on writing over them.
    bool stillNumbers() const {
        return std::all_of(assignedVariables.begin(), assignedVariables.begin() + assignedVariableCount,
                           [](const Value* place) { return place->isNumber(); });
    }
};

/// Puts the element into `place`, which owns nothing, if it is a number; false, and no change, if not.
/// Apart from the round, so that its loop stays small where no list is read.
[[gnu::noinline]] bool readElement(const Value& list, const Value& subscript, Value& place) {
    const Value* element = list.isObject() ? valueElement(list, subscript) : nullptr;
    if (!element || !element->isNumber()) return false;
    shortcut::overwrite(place, *element);
    return true;
}

/// Writes as the WriteElement step would, where `writeNumber` can. Apart from the round, as `readElement`
/// is.
[[gnu::noinline]] bool writeElement(const Value& list, const Value& subscript, const Value& number,
                                    const LoopPlaces& places) {
    return list.isObject() &&
           shortcut::writeNumber(ComplexObject::of(list), subscript, number, places.appending.announced);
}

/// The count of the list, put into `count`, which owns nothing; null where the value is no linear list.
const Value* countOf(const Value& list, Value& count) {
    if (!list.isLinearList()) return nullptr;
    shortcut::overwrite(count, ComplexObject::of(list).count());
    return &count;
}

/// Steps a walk on to the next element of its list and puts that into the element's variable, where it is a
/// number in a linear list; false, and no change, where the steps must do it.
bool walkOn(const CountingLoop& loop, const LoopPlaces& places, Value& position) {
    const Value& list = *places.read[loop.limit];
    const int32_t next = position.integer() + 1;
    const Value* element = list.isLinearList() && position.integer() < std::numeric_limits<int32_t>::max()
                               ? ComplexObject::of(list).valueAt(next)
                               : nullptr;
    if (!element || !element->isNumber()) return false;
    shortcut::overwrite(position, next);
    shortcut::overwrite(*places.assigned[loop.element], *element);
    return true;
}

/// The limit of a counting loop's head, a number where it is not the value of a variable; null where it is
/// no count or calculation of numbers, which the steps then make.
const Value* limitOf(const CountingLoop& loop, const LoopPlaces& places, Value& place) {
    const Value& value = *places.read[loop.limit];
    switch (loop.limitKind) {
    case CountingLoop::Limit::Value: return &value;
    case CountingLoop::Limit::CountOf: return countOf(value, place);
    case CountingLoop::Limit::Calculated:
        return shortcut::calculateNumbers(BinaryOperator(loop.limitOperation), value,
                                          *places.read[loop.limitRight], place)
                   ? &place
                   : nullptr;
    }
    return nullptr;
}

enum class CallOutcome : uint8_t { NotMade, Made, PlacesLost };

/// The arguments of one call, of which only those added are made and destroyed.
class CallArguments {
public:
    CallArguments() {}  // the values are made as they are added
    ~CallArguments() { std::destroy_n(values_.data(), count_); }
    CallArguments(const CallArguments&) = delete;
    CallArguments& operator=(const CallArguments&) = delete;

    void add(const Value& argument) { std::construct_at(&values_[count_++], argument); }
    std::span<Value> values() { return {values_.data(), count_}; }

private:
    union {
        std::array<Value, kMaxLoopCallArguments> values_;
    };
    size_t count_ = 0;
};

/// Makes the call with its arguments in an array of its own, as the Call step would. It is not made when
/// an argument is a variable that must be read through the store. Part of the round, which measured fewer
/// instructions a call than a call of its own.
[[gnu::always_inline]] inline CallOutcome callInRound(const LoopCall& call, LoopPlaces& places, Value* top,
                                                      const ShortcutContext& run) {
    CallArguments arguments;
    for (const uint8_t value : call.arguments) {
        const Value& argument = *places.read[value];
        if (argument.isCleared()) return CallOutcome::NotMade;
        arguments.add(argument);
    }
    const bool kept = run.owner.callSelfContained(*call.function, arguments.values(), top);
    places.appending.announced = variableStore().exVarChangesListened();
    return kept && !failed(run.owner.status()) && places.stillNumbers() ? CallOutcome::Made
                                                                        : CallOutcome::PlacesLost;
}

/// Runs the statements of one round from `from` on; answers the first that could not be done here, or a
/// Leave, or null.
[[gnu::always_inline]] inline const LoopStatement* runRound(const CountingLoop& loop,
                                                            const LoopStatement* from, Value* top,
                                                            LoopPlaces& places, const ShortcutContext& run) {
    const LoopStatement* const statements = loop.statements.data();
    using namespace shortcut;
    using Kind = LoopStatement::Kind;
    // Tests in place of a switch, which becomes one jump through a table, a jump that the processor
    // mispredicts as the kinds take turns.
    for (const LoopStatement* statement = from;;) {
        const Value& left = *places.read[statement->left];
        const Value& right = *places.read[statement->right];
        if (statement->kind == Kind::Calculate) {
            if (!calculateNumbers(BinaryOperator(statement->operation), left, right,
                                  *places.assigned[statement->target]))
                return statement;
            ++statement;
        } else if (statement->kind == Kind::Test) {
            bool holds = false;
            if (!compareNumbers(Relation(statement->operation), statement->holdsFor, left, right, holds))
                return statement;
            statement = holds ? statement + 1 : statements + statement->otherwise;
        } else if (statement->kind == Kind::Assign) {
            if (!right.isNumber()) return statement;
            overwrite(*places.assigned[statement->target], right);
            ++statement;
        } else if (statement->kind == Kind::Jump) {
            statement = statements + statement->otherwise;
        } else if (statement->kind == Kind::Leave) {
            return statement;  // the steps leave the loop
        } else if (statement->kind == Kind::Element) {
            if (!readElement(left, right, *places.assigned[statement->target])) return statement;
            ++statement;
        } else if (statement->kind == Kind::Append && left.isLinearList() &&
                   appendNumber(ComplexObject::of(left), right, places.appending)) {
            ++statement;
        } else if (statement->kind == Kind::Write) {
            if (!writeElement(left, *places.read[statement->target], right, places)) return statement;
            ++statement;
        } else if (statement->kind == Kind::Call || statement->kind == Kind::Append) {
            // After a call that failed, or that moved what the places rely on, the steps go on from the
            // statement after it.
            const CallOutcome outcome = callInRound(loop.calls[statement->target], places, top, run);
            if (outcome == CallOutcome::NotMade) return statement;
            ++statement;
            if (outcome == CallOutcome::PlacesLost) return statement;
        } else {
            return nullptr;
        }
    }
}

}  // namespace

const Step* runCountingLoop(const CountingLoop& loop, Value* top, const ShortcutContext& run) {
    using namespace shortcut;
    LoopPlaces places;
    // A `repeat while` counts in its round, if at all: its counter counts nothing. A walk counts the position
    // on the stack, and puts the elements into the variable whose reference lies under it.
    Value uncounted = 0;
    Value* counter = loop.counts ? run.variables.writable(top->reference()) : loop.walks ? top : &uncounted;
    if (!counter || (loop.walks && !counter->isInteger()) || !places.find(loop, run.variables))
        return nullptr;
    if (loop.walks && run.variables.writable(top[-1].reference()) != places.assigned[loop.element])
        return nullptr;

    const Step* const head = run.first + loop.head;
    // Where the limit is a count, the steps count unless the function is there to do it.
    if (loop.limitKind == CountingLoop::Limit::CountOf && !sysfnIsBound(SysFn::ListCount)) return nullptr;
    Value limitPlace;
    // Kept here while the rounds run, so that it can stay in a register.
    int rounds = run.roundsUntilWatch;
    const ScopeExit keepRounds([&] { run.roundsUntilWatch = rounds; });
    const IntegerRoundsEnd integers =
        runIntegerRounds(loop, *counter, places.read, places.assigned, places.appending, rounds, run);
    if (integers.after) return integers.after;
    // Where the round on integers stopped, the round under way goes on with values of any kind.
    for (const LoopStatement* from = integers.resume;; from = nullptr) {
        if (!from && loop.counts) {
            const Step& comparison = run.first[loop.compare];
            if (!calculateNumbers(BinaryOperator(head[3].argument), *counter, head[2].operand, *counter))
                return head;
            bool holds = false;
            const Value* limit = limitOf(loop, places, limitPlace);
            if (!limit || !compareNumbers(Relation(comparison.argument), comparison.holdsFor, *counter,
                                          *limit, holds)) {
                overwrite(top[1], *counter);  // as the head's own shortcut leaves it
                return head + 5;
            }
            if (!holds) return run.first + (&comparison)[2].argument;
        } else if (!from && loop.walks && !walkOn(loop, places, *top)) {
            return head;
        }
        if (!from) from = loop.statements.data();
        if (const LoopStatement* stopped = runRound(loop, from, top, places, run)) {
            if (failed(run.owner.status())) return &kEndOfFailedRun;
            return run.first + stopped->start;
        }
        if (--rounds <= 0) {
            ++rounds;
            return run.first + loop.tail;
        }
    }
}

}  // namespace loom
