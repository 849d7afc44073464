#include "lang/code/counting_loop.h"

#include <optional>

#include "lang/code/step_patterns.h"
#include "lang/values/operators.h"

namespace loom {
namespace {

/// A head's steps: CountOn, the limit pushed, Compare, DropBelow and JumpIfFalse out of the loop.
constexpr size_t kLimitStep = 5;
/// The steps after the limit's.
constexpr int kHeadEndSteps = 3;
/// A walk's head: the position counted on, pushed twice with the target, the list pushed, the element
/// assigned and the loop left at the end.
constexpr int kWalkSteps = 6;

/// While the rounds are read, a value is numbered within its kind, from the first number of that kind.
enum ValueKindStart : uint8_t { kFirstTemporary = 64, kFirstNumber = 128 };

/// How a loop's rounds begin: with the head of a `repeat with` that counts, with the test of a `repeat
/// while`, or with the head of a `repeat with` over a list.
enum class LoopBegins : uint8_t { Counting, Tested, Walking };

/// Reads the rounds of the loop whose jump back is at `tail`, or finds that they hold anything else.
class LoopReader {
public:
    LoopReader(std::span<const Step> steps, int tail) : steps_(steps) {
        loop_.tail = tail;
        loop_.head = steps[size_t(tail)].argument;
    }

    std::optional<CountingLoop> read(LoopBegins begins) {
        const bool counts = begins == LoopBegins::Counting;
        loop_.counts = counts;
        loop_.walks = begins == LoopBegins::Walking;
        if (counts && !readHead()) return {};
        if (loop_.walks && !readWalk()) return {};
        const int depth = steps_[size_t(loop_.tail)].depth;
        const int body = counts        ? loop_.compare + kHeadEndSteps
                         : loop_.walks ? loop_.head + kWalkSteps
                                       : loop_.head;
        for (int at = body; at < loop_.tail;) {
            if (steps_[size_t(at)].depth != depth) return {};
            const int length = statementAt(at);
            if (length == 0 || loop_.statements.size() >= kMaxLoopStatements - 2) return {};
            at += length;
        }
        loop_.statements.push_back({.kind = LoopStatement::Kind::EndOfRound, .start = loop_.tail});
        // Where a `repeat while` test fails, the steps go on past the loop.
        loop_.statements.push_back({.kind = LoopStatement::Kind::Leave, .start = exit()});
        const size_t values = loop_.variables.size() + size_t(loop_.temporaries) + loop_.numbers.size();
        if (loop_.statements.size() > kMaxLoopStatements || !placeBranches() || values > kMaxLoopValues ||
            (begins == LoopBegins::Tested && !testedFirst()))
            return {};
        for (LoopStatement& statement : loop_.statements) {
            if (statement.kind != LoopStatement::Kind::Call && statement.kind != LoopStatement::Kind::Append)
                statement.target = valueIndex(statement.target);
            statement.left = valueIndex(statement.left);
            statement.right = valueIndex(statement.right);
        }
        loop_.limit = valueIndex(loop_.limit);
        loop_.element = valueIndex(loop_.element);
        loop_.limitRight = valueIndex(loop_.limitRight);
        for (LoopCall& call : loop_.calls) {
            for (uint8_t& argument : call.arguments) argument = valueIndex(argument);
        }
        return std::move(loop_);
    }

private:
    bool readHead() {
        // The count goes on by arithmetic that cannot fail on numbers.
        if (BinaryOperator(steps_[size_t(loop_.head) + 3].argument) == BinaryOperator::Concatenate)
            return false;
        // The limit is read anew at each round, as the head does.
        const std::span<const Step> limitSteps = steps_.subspan(size_t(loop_.head) + kLimitStep);
        using enum CountingLoop::Limit;
        int limitLength = 1;
        if (pushesCountOfVariable(limitSteps)) {
            loop_.limitKind = CountOf;
            limitLength = 2;
        } else if (calculatesOnNumbersOrVariables(limitSteps)) {
            loop_.limitKind = Calculated;
            loop_.limitOperation = uint8_t(limitSteps[2].argument);
            const std::optional<uint8_t> right = value(limitSteps[1]);
            if (!right) return false;
            loop_.limitRight = *right;
            limitLength = 3;
        }
        const std::optional<uint8_t> limit = value(limitSteps[0]);
        if (!limit) return false;
        loop_.limit = *limit;
        loop_.compare = loop_.head + int(kLimitStep) + limitLength;
        return true;
    }

    /// A walk's head: the position counted on, the element there of the list in a variable put into the
    /// variable whose reference the steps before the loop pushed, under the position that they start at 0,
    /// or the loop left. At run time the rounds check that the reference is that variable's.
    bool readWalk() {
        using enum Opcode;
        const auto head = size_t(loop_.head);
        if (head < 2 || steps_[head].shortcut != Shortcut::StepThroughList ||
            steps_[head + 5].argument != exit())
            return false;
        const std::span<const Step> start = steps_.subspan(head - 2);
        if (!beginsWith(start, {PushReference, PushSmallInteger}) || !start[1].operand.isInteger() ||
            start[1].operand.integer() != 0)
            return false;
        const std::optional<uint8_t> element = variable(start[0].variable, true);
        const std::optional<uint8_t> list = variable(steps_[head + 3].variable, false);
        if (!element || !list) return false;
        loop_.element = *element;
        loop_.limit = *list;
        return true;
    }

    /// The step after the loop, where its exits land.
    int exit() const { return loop_.tail + 1; }

    /// Whether a `repeat while` round begins with its test, which leaves the loop when it fails.
    bool testedFirst() const {
        const auto test = std::ranges::find_if(loop_.statements, [](const LoopStatement& statement) {
            return statement.kind != LoopStatement::Kind::Calculate;
        });
        return test->kind == LoopStatement::Kind::Test && branchTargets_.front() == exit();
    }

    /// Adds the statement that begins at the step; answers how many steps it has, or 0 when it is none
    /// that a prepared round may hold.
    int statementAt(int at) {
        using enum Opcode;
        const Step& first = steps_[size_t(at)];
        if (first.opcode == Jump) return jumpAt(first, at) ? 1 : 0;
        if (first.opcode == PushReference) {
            const std::optional<uint8_t> target = variable(first.variable, false);
            int end = at + 1;
            const std::vector<uint8_t> results = calculation(end, at);
            const std::span<const Step> rest = steps_.subspan(size_t(end));
            if (target && results.size() == 2 && beginsWith(rest, {WriteElement, Pop})) {
                loop_.statements.push_back({.kind = LoopStatement::Kind::Write,
                                            .target = results[0],
                                            .left = *target,
                                            .right = results[1],
                                            .start = at});
                return end + 2 - at;
            }
            if (!target || results.size() != 1 || !beginsWith(rest, {Assign, Pop})) return 0;
            loop_.assigned[*target] = true;
            assign(*target, results[0], at);
            return end + 2 - at;
        }
        int end = at;
        const std::vector<uint8_t> sides = calculation(end, at);
        const std::span<const Step> rest = steps_.subspan(size_t(end));
        if (beginsWith(rest, {Call, Pop})) return callOf(rest[0], sides, at) ? end + 2 - at : 0;
        if (sides.size() != 2 || !beginsWith(rest, {Compare, DropBelow, JumpIfFalse}) ||
            rest[2].argument <= end + 2 || rest[2].argument > exit())
            return 0;
        loop_.statements.push_back({.kind = LoopStatement::Kind::Test,
                                    .operation = uint8_t(rest[0].argument),
                                    .holdsFor = rest[0].holdsFor,
                                    .left = sides[0],
                                    .right = sides[1],
                                    .start = at});
        branchTargets_.push_back(rest[2].argument);
        return end + 3 - at;
    }

    /// Adds the jump past an else, to the next round or out of the loop; false for any other.
    bool jumpAt(const Step& jump, int at) {
        // A jump to the head is a `next repeat`, which ends the round as its end does.
        const int target = jump.argument == loop_.head ? loop_.tail : jump.argument;
        if (target == exit()) {
            loop_.statements.push_back({.kind = LoopStatement::Kind::Leave, .start = at});
            return true;
        }
        if (target <= at || target > loop_.tail) return false;
        loop_.statements.push_back({.kind = LoopStatement::Kind::Jump, .start = at});
        branchTargets_.push_back(target);
        return true;
    }

    /// Adds the call, when it is one of a self-contained system function whose arguments are all `pushed`.
    bool callOf(const Step& call, const std::vector<uint8_t>& pushed, int start) {
        if (!call.system || !call.system->flags.has(SysFnFlag::SelfContained) || pushed.empty() ||
            size_t(call.argument) != pushed.size() || pushed.size() > kMaxLoopCallArguments)
            return false;
        const bool appends =
            call.system->id == SysFn::AddLinear && pushed.size() == 2 && pushed[0] < kFirstTemporary;
        loop_.statements.push_back({.kind = appends ? LoopStatement::Kind::Append : LoopStatement::Kind::Call,
                                    .target = uint8_t(loop_.calls.size()),
                                    .left = appends ? pushed[0] : uint8_t(0),
                                    .right = appends ? pushed[1] : uint8_t(0),
                                    .start = start});
        loop_.calls.push_back({call.system, pushed});
        return true;
    }

    /// A number written with a minus before it, as the Unary step makes it.
    static std::optional<Value> negativeNumber(std::span<const Step> steps) {
        if (!pushesNumber(steps) || !beginsWith(steps.subspan(1), {Opcode::Unary}) ||
            UnaryOperator(steps[1].argument) != UnaryOperator::Negate)
            return {};
        Value number = steps[0].operand;
        if (failed(valueApply(UnaryOperator::Negate, number)) || !number.isNumber()) return {};
        return number;
    }

    static bool calculates(std::span<const Step> steps) {
        return beginsWith(steps, {Opcode::Binary}) &&
               BinaryOperator(steps[0].argument) != BinaryOperator::Concatenate;
    }

    /// Reads numbers and variables pushed, elements of lists and arithmetic on them, from `at` up to the
    /// first other step, adding a Calculate or an Element into a temporary value for each operator or
    /// subscript. Answers the values that are left, none when there is anything that a prepared round cannot
    /// do.
    std::vector<uint8_t> calculation(int& at, int start) {
        std::vector<uint8_t> pushed;
        for (;; ++at) {
            const std::span<const Step> steps = steps_.subspan(size_t(at));
            if (const std::optional<Value> negative = negativeNumber(steps)) {
                const std::optional<uint8_t> index = number(*negative);
                if (!index) return {};
                pushed.push_back(*index);
                ++at;
            } else if (pushesNumberOrVariable(steps)) {
                const std::optional<uint8_t> pushedValue = value(steps[0]);
                if (!pushedValue) return {};
                pushed.push_back(*pushedValue);
            } else if (pushed.size() >= 2 &&
                       (calculates(steps) || beginsWith(steps, {Opcode::ReadElement}))) {
                const auto result = uint8_t(kFirstTemporary + loop_.temporaries++);
                const bool element = steps[0].opcode == Opcode::ReadElement;
                loop_.statements.push_back(
                    {.kind = element ? LoopStatement::Kind::Element : LoopStatement::Kind::Calculate,
                     .operation = uint8_t(steps[0].argument),
                     .target = result,
                     .left = pushed[pushed.size() - 2],
                     .right = pushed.back(),
                     .start = start});
                pushed.resize(pushed.size() - 2);
                pushed.push_back(result);
            } else {
                return pushed;
            }
            if (loop_.temporaries >= kFirstNumber - kFirstTemporary) return {};
        }
    }

    /// The last operator of an assignment puts its result straight into the variable.
    void assign(uint8_t target, uint8_t result, int start) {
        LoopStatement* last = loop_.statements.empty() ? nullptr : &loop_.statements.back();
        if (last && last->start == start && last->kind == LoopStatement::Kind::Calculate &&
            last->target == result) {
            last->target = target;
            return;
        }
        loop_.statements.push_back(
            {.kind = LoopStatement::Kind::Assign, .target = target, .right = result, .start = start});
    }

    std::optional<uint8_t> value(const Step& push) {
        if (push.opcode == Opcode::PushVariable) return variable(push.variable, false);
        return number(push.operand);
    }

    std::optional<uint8_t> number(const Value& number) {
        if (loop_.numbers.size() >= size_t(256 - kFirstNumber)) return {};
        loop_.numbers.push_back(number);
        return uint8_t(kFirstNumber + loop_.numbers.size() - 1);
    }

    /// A user variable named alone; its index, from now on marked as assigned if `assigns`.
    std::optional<uint8_t> variable(VariableId id, bool assigns) {
        if (id == VariableId::None) return {};
        const auto found = std::ranges::find(loop_.variables, id);
        const size_t index = size_t(found - loop_.variables.begin());
        if (found == loop_.variables.end()) {
            if (index == kFirstTemporary) return {};
            loop_.variables.push_back(id);
            loop_.assigned.push_back(false);
        }
        if (assigns) loop_.assigned[index] = true;
        return uint8_t(index);
    }

    uint8_t valueIndex(uint8_t read) const {
        const size_t variables = loop_.variables.size();
        if (read >= kFirstNumber) return uint8_t(variables + size_t(loop_.temporaries) + read - kFirstNumber);
        return read >= kFirstTemporary ? uint8_t(variables + read - kFirstTemporary) : read;
    }

    /// Each test and jump goes on at a later statement of the round, or at its end.
    bool placeBranches() {
        auto target = branchTargets_.begin();
        for (LoopStatement& statement : loop_.statements) {
            if (statement.kind != LoopStatement::Kind::Test && statement.kind != LoopStatement::Kind::Jump)
                continue;
            const int step = *target++;
            const auto found = std::ranges::find(loop_.statements, step, &LoopStatement::start);
            if (found == loop_.statements.end()) return false;
            statement.otherwise = uint8_t(found - loop_.statements.begin());
        }
        return true;
    }

    std::span<const Step> steps_;
    CountingLoop loop_;
    /// Of each test and jump in turn, the step where it goes on when it fails or jumps.
    std::vector<int> branchTargets_;
};

}  // namespace

void prepareCountingLoops(Program& program) {
    for (size_t tail = 0; tail < program.steps.size(); ++tail) {
        Step& jump = program.steps[tail];
        const bool counts = jump.shortcut == Shortcut::JumpToCountOn;
        // Any other jump backward to a step at its own depth is the end of a `repeat while` or of a walk
        // over a list, or a `next repeat` in its round, which the reader does not take for a loop.
        const bool jumpsBack = jump.shortcut == Shortcut::Jump && jump.argument >= 0 &&
                               jump.argument < int(tail) &&
                               program.steps[size_t(jump.argument)].depth == jump.depth;
        if (!counts && !jumpsBack) continue;
        const bool walks =
            jumpsBack && program.steps[size_t(jump.argument)].shortcut == Shortcut::StepThroughList;
        const LoopBegins begins = counts  ? LoopBegins::Counting
                                  : walks ? LoopBegins::Walking
                                          : LoopBegins::Tested;
        if (std::optional<CountingLoop> loop = LoopReader(program.steps, int(tail)).read(begins)) {
            loop->integers = integerRoundOf(*loop, program.steps);
            jump.countingLoop = int(program.loops.size());
            if (!counts) jump.shortcut = Shortcut::JumpToRounds;
            program.loops.push_back(std::move(*loop));
        }
    }
}

}  // namespace loom
