#include "lang/code/counting_loop.h"

#include <optional>

#include "lang/code/step_patterns.h"
#include "lang/values/operators.h"

namespace loom {
namespace {

/// A head's steps: CountOn, the limit pushed, Compare, DropBelow and JumpIfFalse out of the loop.
constexpr int kHeadSteps = 9;
constexpr size_t kMaxStatements = 64;
/// While the rounds are read, a number's index is this plus its place among the numbers.
constexpr uint8_t kFirstNumber = kMaxLoopValues;

/// Reads the rounds of the loop whose jump back is at `tail`, or finds that they hold anything else.
class LoopReader {
public:
    LoopReader(std::span<const Step> steps, int tail) : steps_(steps) {
        loop_.tail = tail;
        loop_.head = steps[size_t(tail)].argument;
    }

    std::optional<CountingLoop> read() {
        // The count goes on by arithmetic that cannot fail on numbers.
        if (BinaryOperator(steps_[size_t(loop_.head) + 3].argument) == BinaryOperator::Concatenate) return {};
        const int depth = steps_[size_t(loop_.tail)].depth;
        for (int at = loop_.head + kHeadSteps; at < loop_.tail;) {
            if (steps_[size_t(at)].depth != depth || loop_.statements.size() == kMaxStatements) return {};
            const int length = statementAt(at);
            if (length == 0) return {};
            at += length;
        }
        loop_.statements.push_back({.kind = LoopStatement::Kind::EndOfRound, .start = loop_.tail});
        if (!placeTests() || loop_.variables.size() + loop_.numbers.size() > kMaxLoopValues) return {};
        for (LoopStatement& statement : loop_.statements) {
            statement.left = valueIndex(statement.left);
            statement.right = valueIndex(statement.right);
        }
        return std::move(loop_);
    }

private:
    /// Adds the statement that begins at the step; answers how many steps it has, or 0 when it is none
    /// that a prepared round may hold.
    int statementAt(int at) {
        using enum Opcode;
        const std::span<const Step> steps = steps_.subspan(size_t(at));
        const Step& first = steps[0];
        LoopStatement statement{.start = at};
        if (first.shortcut == Shortcut::AssignCalculation &&
            BinaryOperator(steps[3].argument) != BinaryOperator::Concatenate) {
            statement.kind = LoopStatement::Kind::Calculate;
            statement.operation = uint8_t(steps[3].argument);
            return add(statement, &first, &steps[1], &steps[2]) ? 6 : 0;
        }
        if (first.shortcut == Shortcut::AssignLiteral && steps[1].operand.isNumber()) {
            statement.kind = LoopStatement::Kind::AssignNumber;
            return add(statement, &first, nullptr, &steps[1]) ? 4 : 0;
        }
        if (pushesNumberOrVariable(steps) && pushesNumberOrVariable(steps.subspan(1)) &&
            beginsWith(steps.subspan(2), {Compare, DropBelow, JumpIfFalse}) && steps[4].argument > at + 4 &&
            steps[4].argument <= loop_.tail) {
            statement.kind = LoopStatement::Kind::Test;
            statement.operation = uint8_t(steps[2].argument);
            statement.holdsFor = steps[2].holdsFor;
            testTargets_.push_back(steps[4].argument);
            return add(statement, nullptr, &steps[0], &steps[1]) ? 5 : 0;
        }
        return 0;
    }

    /// The target, when there is one, is a PushReference; the values are pushes of numbers or variables.
    bool add(LoopStatement statement, const Step* target, const Step* left, const Step* right) {
        const std::optional<uint8_t> assigned = target ? variable(target->variable, true) : uint8_t(0);
        const std::optional<uint8_t> leftValue = left ? value(*left) : uint8_t(0);
        const std::optional<uint8_t> rightValue = value(*right);
        if (!assigned || !leftValue || !rightValue) return false;
        statement.target = *assigned;
        statement.left = *leftValue;
        statement.right = *rightValue;
        loop_.statements.push_back(statement);
        return true;
    }

    std::optional<uint8_t> value(const Step& push) {
        if (push.opcode == Opcode::PushVariable) return variable(push.variable, false);
        if (loop_.numbers.size() == kMaxLoopValues) return {};
        loop_.numbers.push_back(push.operand);
        return uint8_t(kFirstNumber + loop_.numbers.size() - 1);
    }

    /// A user variable named alone; its index, from now on marked as assigned if `assigns`.
    std::optional<uint8_t> variable(VariableId id, bool assigns) {
        if (id == VariableId::None) return {};
        const auto found = std::ranges::find(loop_.variables, id);
        const size_t index = size_t(found - loop_.variables.begin());
        if (found == loop_.variables.end()) {
            if (index == kMaxLoopValues) return {};
            loop_.variables.push_back(id);
            loop_.assigned.push_back(false);
        }
        if (assigns) loop_.assigned[index] = true;
        return uint8_t(index);
    }

    uint8_t valueIndex(uint8_t read) const {
        return read < kFirstNumber ? read : uint8_t(loop_.variables.size() + read - kFirstNumber);
    }

    /// Each test goes on at a later statement of the round, or at its end.
    bool placeTests() {
        auto target = testTargets_.begin();
        for (LoopStatement& statement : loop_.statements) {
            if (statement.kind != LoopStatement::Kind::Test) continue;
            const int step = *target++;
            const auto found = std::ranges::find(loop_.statements, step, &LoopStatement::start);
            if (found == loop_.statements.end()) return false;
            statement.otherwise = uint8_t(found - loop_.statements.begin());
        }
        return true;
    }

    std::span<const Step> steps_;
    CountingLoop loop_;
    std::vector<int> testTargets_;  ///< Of each test in turn, the step where it goes on when it fails.
};

}  // namespace

void prepareCountingLoops(Program& program) {
    for (size_t tail = 0; tail < program.steps.size(); ++tail) {
        if (program.steps[tail].shortcut != Shortcut::JumpToCountOn) continue;
        if (std::optional<CountingLoop> loop = LoopReader(program.steps, int(tail)).read()) {
            program.steps[tail].countingLoop = int(program.loops.size());
            program.loops.push_back(std::move(*loop));
        }
    }
}

}  // namespace loom
