#include "lang/interpreter/run.h"

#include <algorithm>
#include <cstdlib>

#include "lang/character_map.h"
#include "lang/functions/function_table.h"
#include "lang/host.h"
#include "lang/interpreter/icon_operand.h"
#include "lang/interpreter/interpreter.h"
#include "lang/interpreter/take_shortcut.h"
#include "lang/interpreter/user_break.h"
#include "lang/interpreter/variable_access.h"
#include "lang/values/comparison.h"
#include "lang/values/conversion.h"
#include "lang/values/lists.h"
#include "lang/values/operators.h"
#include "lang/variables/variable_kind.h"
#include "platform/base/scope.h"

namespace loom {
namespace {

constexpr int kStackSize = 40;
constexpr int kMaxNestedRuns = 64;
/// How many rounds of a loop of cheap steps pass between two looks at the keyboard.
constexpr int kRoundsPerWatch = 512;
/// How many calls of script icons, in all runs, pass between two looks at the keyboard.
constexpr int kScriptCallsPerWatch = 32;

struct {
    /// Slot 0 is never used: it is what lies on top of an empty stack. Slots above the top own nothing.
    std::array<Value, 1 + kStackSize> stack;
    VariableAccess variables;
    Run* innermost = nullptr;
    /// By the depth of the run: the code that the last run at that depth ran.
    std::array<std::optional<CompiledCode>, 1 + kMaxNestedRuns> heldCode;
    int scriptCallsUntilWatch = kScriptCallsPerWatch;
    /// What `calculationHost` answered, asked for again once another host is installed. Every run and every
    /// call looks at the presentation.
    CalculationHost* host = nullptr;
    /// Where a call of CallScriptIcon finds the way into its body and sets the icon on whose behalf it runs,
    /// found at the first call: both stay where they are.
    const SysFnStraightWay* scriptIconWay = nullptr;
    IconId* currentIcon = nullptr;
} machine;

CalculationHost::State presentationState() {
    if (!machine.host) machine.host = &calculationHost();
    return machine.host->presentationState();
}

bool isTrue(const Value& value) { return value.isInteger() ? value.integer() != 0 : valueIsTrue(value); }

}  // namespace

Run* Run::innermost() { return machine.innermost; }

// Runs begin only in this file, and are always set up and ended in line with what asks for one: a script
// icon called in a loop makes one each time.
[[gnu::always_inline]] inline Run::Run(IconId icon, const Program& program, Assignments assignments)
    : icon_(icon),
      program_(program),
      enclosing_(std::exchange(machine.innermost, this)),
      nesting_(enclosing_ ? enclosing_->nesting_ + 1 : 1),
      mayAssign_(assignments == Assignments::Allowed && (!enclosing_ || enclosing_->mayAssign_)),
      base_(enclosing_ ? enclosing_->free_ : machine.stack.data() + 1),
      free_(base_),
      room_(int(machine.stack.data() + machine.stack.size() - base_)),
      presentation_(presentationState()),
      roundsUntilWatch_(kRoundsPerWatch),
      owning_(std::min(room_, program.deepest)) {
    machine.variables.keepPlacesFor(icon);
    machine.variables.refuseWrites(!mayAssign_);
}

[[gnu::always_inline]] inline Run::~Run() {
    std::fill_n(base_, owning_, Value());
    // The enclosing run goes on only after the call that made this one, so it looks at its places then.
    machine.innermost = enclosing_;
    machine.variables.refuseWrites(enclosing_ && !enclosing_->mayAssign_);
}

[[gnu::always_inline]] inline Evaluation Run::evaluate() {
    if (nesting_ > kMaxNestedRuns) return {{}, ExprError::TooComplex};
    const Step* end = execute();
    if (status_ == ExprError::StoppedEarly) return {};
    if (!end) return {{}, status_, subject_};
    // The steps leave nothing owned above the top, so that only what the end has on the stack is left to
    // release. What an "exit" inside a loop leaves behind is no result.
    owning_ = end->depth;
    if (end->depth != 1 || base_->isReference()) return {};
    owning_ = 0;
    return {std::move(*base_)};
}

inline const Program& Run::holdForNextRun(const CompiledCode& code) {
    const size_t depth = machine.innermost ? machine.innermost->nesting_ + 1 : 1;
    // A run deeper than that ends before it runs anything.
    if (depth >= machine.heldCode.size()) return code.program();
    std::optional<CompiledCode>& held = machine.heldCode[depth];
    if (!held || &held->program() != &code.program()) held = code;
    return held->program();
}

Evaluation exprEvaluate(IconId icon, const CompiledCode& code, Assignments assignments) {
    return Run(icon, Run::holdForNextRun(code), assignments).evaluate();
}

[[gnu::always_inline]] inline void Run::handOver(IconId holder, HandedVariable variable, const Value& value) {
    if (Value* place = value.isObject() ? nullptr : machine.variables.writable(variable.key)) {
        *place = value;
    } else {
        handOverTheLongWay(holder, variable, value);
    }
}

void Run::handOverTheLongWay(IconId holder, HandedVariable variable, const Value& value) {
    if (variable.key != VariableId::None) {
        machine.variables.write(icon_, {variable.id, false, holder.number()}, value);
    } else {
        variableStore().exVarSet(holder, variable.id, holder, value);
    }
    // The long way may have read what the places depend on for the first time.
    machine.variables.keepPlacesFor(icon_);
}

std::optional<Value> Run::handedBack(HandedVariable variable) const {
    // The run looked at its places again after any other code ran, so those that it knows as it ends are
    // right.
    const Value* value = machine.variables.readable(variable.key);
    return value ? std::optional(*value) : std::nullopt;
}

HandedVariable exprHandedVariable(IconId icon, VariableId id, FileIndex runFile) {
    const bool placeKept = icon.file() == runFile && varKind(id) == VariableKind::User;
    return {id, placeKept ? placeKeyOf({id, false, icon.number()}) : VariableId::None};
}

Evaluation exprEvaluateScript(IconId icon, const CompiledCode& code, const ScriptHandOver& handOver,
                              std::optional<Value>& result) {
    Run run(icon, Run::holdForNextRun(code), Assignments::Allowed);
    if (handOver.argument) run.handOver(handOver.icon, handOver.args, *handOver.argument);
    Evaluation evaluation = run.evaluate();
    if (!failed(evaluation.error)) result = run.handedBack(handOver.result);
    return evaluation;
}

Evaluation exprCallFunction(IconId icon, SysFn function, std::span<Value> arguments,
                            Assignments assignments) {
    static const Program kNoCode;
    Run run(icon, kNoCode, assignments);
    Value result = sysfnCall(icon, function, arguments);
    // A function that ends the calculation, as one that opens another course does, stops nothing more here.
    if (failed(run.status()) && run.status() != ExprError::StoppedEarly)
        return {{}, run.status(), run.subject()};
    return {std::move(result)};
}

void exprVariableStoreReplaced() { machine.variables.storeReplaced(); }
void exprCalculationHostReplaced() { machine.host = nullptr; }

// Here, where the innermost run is at hand, since a script icon's call asks for it every time.
IconId exprCurrentIcon() { return machine.innermost ? machine.innermost->icon() : IconId(); }

const Step* Run::execute() {
    // Only a run nested deep in others can lack the room that its code needs.
    return program_.deepest <= room_ ? executeSteps<RoomCheck::None>() : executeSteps<RoomCheck::EachStep>();
}

template <Run::RoomCheck kCheck>
const Step* Run::executeSteps() {
    const Step* const first = program_.steps.data();
    Value* const bottom = base_ - 1;
    const int room = room_;
    const ShortcutContext context{first, program_.loops.data(), machine.variables, roundsUntilWatch_, *this};
    for (const Step* next = first;;) {
        const Step& step = *next++;
        Value* const top = bottom + step.depth;
        if (kCheck == RoomCheck::None || step.reach <= room) {
            if (const Step* after = takeShortcut(&step, top, context)) {
                next = after;
                continue;
            }
        } else if (step.depthAfter > room) {
            status_ = ExprError::TooComplex;
            return nullptr;
        }

        switch (step.opcode) {
        case Opcode::End: return failed(status_) ? nullptr : &step;
        case Opcode::Jump: break;
        case Opcode::JumpIfFalse:
            if (isTrue(std::exchange(*top, {}))) continue;
            break;
        case Opcode::AndJump:
        case Opcode::OrJump:
            *top = int(isTrue(*top));
            if (isTrue(*top) == (step.opcode == Opcode::AndJump)) continue;
            break;
        case Opcode::Call:
            if (step.shortcut == Shortcut::CallScriptIcon) {
                callScriptIcon(step, top);
            } else {
                call(step, top);
            }
            if (failed(status_)) return nullptr;
            // A call made as a statement leaves a result that the next step would drop at once; one made for
            // an assignment, a result that the next steps assign.
            if (next->opcode == Opcode::Pop) {
                bottom[(next++)->depth] = Value();
            } else {
                next = assignedOnward(next, bottom + step.depthAfter, context);
            }
            continue;
        default:
            executeInFull(step, top);
            if (failed(status_)) return nullptr;
            continue;
        }

        next = first + step.argument;
        if (next <= &step && --roundsUntilWatch_ <= 0) {
            free_ = top + 1;
            watchForBreak();
            if (failed(status_)) return nullptr;
        }
    }
}

void Run::executeInFull(const Step& step, Value* top) {
    Value* const topAfter = base_ + step.depthAfter - 1;
    free_ = std::max(top, topAfter) + 1;
    // An operator on lists can take long, so the keyboard is due when the round ends.
    const bool isOperator =
        step.opcode == Opcode::Unary || step.opcode == Opcode::Binary || step.opcode == Opcode::Compare;
    if (isOperator && (top->isObject() || top[-1].isObject())) roundsUntilWatch_ = 0;

    switch (step.opcode) {
    case Opcode::PushSmallInteger: top[1] = step.operand; break;
    case Opcode::DropBelow: top[-1] = std::move(*top); break;
    case Opcode::PushForeignText: top[1] = translateForeignValue(step.operand.text()); break;
    case Opcode::PushVariable: top[1] = readVariable(step.operand.reference()); break;
    case Opcode::PushIconVariable:
    case Opcode::PushIconReference: *top = iconVariable(step, *top); break;
    case Opcode::AssignVariable: assign(step.operand, *top); break;
    case Opcode::Assign:
        assign(top[-1], *top);
        top[-1] = std::move(*top);
        break;
    case Opcode::Unary: check(valueApply(UnaryOperator(step.argument), *top)); break;
    case Opcode::Binary: check(valueApply(BinaryOperator(step.argument), top[-1], *top)); break;
    case Opcode::Compare:
        *top = int(relationHolds(Relation(step.argument), valueCompare(top[-1], *top)));
        break;
    case Opcode::NewList: top[1] = newObject(ValueType::LinearList); break;
    case Opcode::NewPropertyList: top[1] = newObject(ValueType::PropertyList); break;
    case Opcode::Append:
        if (ComplexObject* list = top[-1].object()) checkMemory(list->append(*top));
        break;
    case Opcode::AddProperty:
        if (ComplexObject* list = top[-2].object()) checkMemory(list->appendProperty(top[-1], *top));
        break;
    case Opcode::ReadElement: {
        const Value container = valueOf(top[-1]);
        const Value* element = valueElement(container, *top);
        top[-1] = element ? *element : Value();
        break;
    }
    case Opcode::WriteElement:
        writeElement(top[-2], top[-1], *top);
        top[-2] = std::move(*top);
        break;
    case Opcode::StepInList:
    case Opcode::StepElementInList: *topAfter = int(stepInList({topAfter, top + 1})); break;
    case Opcode::Duplicate:
        for (Value* copy = top + 1; copy <= topAfter; ++copy) {
            const Value& original = copy[-std::abs(step.argument)];
            *copy = step.argument < 0 ? valueOf(original) : original;
        }
        break;
    default: break;  // its shortcut always applies
    }
    for (Value* taken = topAfter + 1; taken <= top; ++taken) *taken = {};
}

Value Run::readVariable(VariableRef variable) {
    if (const Value* known = machine.variables.readable(variable)) return *known;
    Value value = machine.variables.read(icon_, variable);
    if (!VariableAccess::isPlainUserVariable(variable)) afterOtherCode();
    return value;
}

Value Run::valueOf(const Value& valueOrReference) {
    return valueOrReference.isReference() ? readVariable(valueOrReference.reference()) : valueOrReference;
}

/// The left side is no reference when the icon after its "@" was not found; nothing happens then.
void Run::assign(const Value& reference, const Value& value) {
    if (!reference.isReference()) return;
    if (!mayAssign_) return check(ExprError::ImproperAssignment);
    machine.variables.write(icon_, reference.reference(), value);
    if (!VariableAccess::isPlainUserVariable(reference.reference())) afterOtherCode();
}

Value Run::iconVariable(const Step& step, const Value& operand) {
    const std::optional<IconVariable> target =
        resolveIconOperand(icon_, step.operand.reference().id, operand);
    if (!target) return {};
    const bool inOwnFile = target->icon.file() == icon_.file();
    const VariableRef reference{target->variable, false, target->icon.number()};
    if (step.opcode == Opcode::PushIconReference) return inOwnFile ? Value(reference) : Value();

    // The places that the run keeps are its own file's: another file numbers its icons and variables
    // from the start too, so one of its variables can have the numbers of one here.
    Value value =
        inOwnFile ? machine.variables.read(icon_, reference)
                  : variableStore().exVarGet(target->icon, reference.id, reference.qualifier(target->icon));
    afterOtherCode();
    return value;
}

void Run::writeElement(const Value& container, const Value& subscript, const Value& value) {
    const Value* known =
        container.isReference() ? machine.variables.readable(container.reference()) : &container;
    checkMemory(valueSetElement(known ? *known : valueOf(container), subscript, value));
}

/// The operands are the target (a reference, or a list and a subscript), the position and the list.
bool Run::stepInList(std::span<const Value> operands) {
    const Value list = valueOf(operands.back());
    const std::span<const Value> target = operands.first(operands.size() - 2);
    const Value* found = valueElement(list, operands[target.size()]);
    if (!found) return false;

    const Value element = *found;
    if (target.size() == 1) {
        assign(target[0], element);
    } else {
        writeElement(target[0], target[1], element);
    }
    return true;
}

Value Run::newObject(ValueType kind) {
    Value object = valueNewComplex(kind);
    if (!object.isObject()) check(ExprError::OutOfMemory);
    return object;
}

std::span<Value> Run::callArguments(const Step& step, Value* top) {
    free_ = top + 1;
    return {base_ + step.depthAfter - 1, top + 1};
}

/// The arguments give way to the result.
void Run::call(const Step& step, Value* top) {
    const std::span<Value> arguments = callArguments(step, top);
    Value* const result = arguments.data();
    *result = step.system ? sysfnCall(icon_, *step.system, arguments)
                          : loadedFunctions().ucdCall(icon_, step.function, arguments);
    for (Value* taken = result + 1; taken <= top; ++taken) *taken = {};
    if (step.system && step.system->flags.has(SysFnFlag::SelfContained)) return;
    // Any other call can take any time, change what the run knows of variables, and multiply through
    // Eval without any loop.
    watchForBreak();
}

// A script icon's code looks at the keyboard itself in its loops and after its other calls; its calls, which
// can multiply too, are counted across the runs.
void Run::callScriptIcon(const Step& step, Value* top) {
    const std::span<Value> arguments = callArguments(step, top);
    if (!machine.scriptIconWay) {
        machine.scriptIconWay = &sysfnStraightWay(*step.system);
        machine.currentIcon = &sysfnCurrentIconPlace();
    }
    if (machine.scriptIconWay->takesAsTheyLie(arguments)) {
        const ScopedValue onBehalfOf(*machine.currentIcon, icon_);
        arguments.front() = machine.scriptIconWay->body(arguments);
    } else {
        arguments.front() = sysfnCall(icon_, *step.system, arguments);
    }
    for (Value& taken : arguments.subspan(1)) taken = {};
    if (--machine.scriptCallsUntilWatch > 0) return afterOtherCode();
    watchForBreak();
}

bool Run::callSelfContained(const SysFuncEntry& function, std::span<Value> arguments, Value* top) {
    free_ = top + 1;
    (void)sysfnCall(icon_, function, arguments);
    return machine.variables.keepPlacesFor(icon_);
}

void Run::check(ExprError error) {
    if (!failed(status_)) status_ = error;
}

/// Scripts are not told of a subscript out of range, or of a list that would contain itself.
void Run::checkMemory(Error error) {
    if (error == Error::OutOfMemory) check(ExprError::OutOfMemory);
}

void Run::afterOtherCode() {
    machine.variables.keepPlacesFor(icon_);
    if (presentationState() != presentation_) check(ExprError::StoppedEarly);
}

void Run::watchForBreak() {
    roundsUntilWatch_ = kRoundsPerWatch;
    machine.scriptCallsUntilWatch = kScriptCallsPerWatch;
    if (!failed(status_) && calculationInterrupted(icon_)) {
        for (Run* run = this; run; run = run->enclosing_) run->check(ExprError::StoppedEarly);
    }
    afterOtherCode();
}

}  // namespace loom
