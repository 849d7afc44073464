// The bodies that are bound to the system functions, and the way into them.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "lang/functions/binding.h"
#include "lang/interpreter/interpreter.h"
#include "platform/base/scope.h"

namespace loom {
namespace {

/// Old pieces may call these; they give 0. The compiler itself turns `Test` into jumps.
constexpr SysFn kReservedFunctions[] = {SysFn::NBF,          SysFn::Test,
                                        SysFn::InfoWindRect, SysFn::InfoWindFull,
                                        SysFn::KillTrigger,  SysFn::SetVideoDevice,
                                        SysFn::SetMoov,      SysFn::RefreshScreen,
                                        SysFn::CheckVolume,  SysFn::OpenDigitalMovie};

constexpr size_t kIntegerBits = SysFnStraightWay::kIntegerPositions;

/// A function declared to give any value, or a reference, gives what it made: only a named type converts.
bool givesResultAsItIs(const SysFuncEntry& entry) {
    return entry.result == ValueType::Number || entry.result == ValueType::Any ||
           entry.result == ValueType::Reference;
}

/// What a call to a function checks and converts, read from its signature once.
struct CallShape {
    int minArgs = 0;
    /// For each argument that the signature names; the last repeats when the signature says so.
    std::vector<ValueType> types;
    bool repeats = false;
    /// The arguments before this position are taken as they come.
    size_t firstConverted = 0;
    /// Whether the result is given as the body makes it, and every argument that is converted at all is
    /// converted to an integer, at a position below 32, which `integers` has a bit for. A body bound as a
    /// plain function is called straight only then.
    bool convertsOnlyIntegers = true;
    uint32_t integers = 0;

    explicit CallShape(const SysFuncEntry& entry) : minArgs(entry.minArgs()) {
        convertsOnlyIntegers = givesResultAsItIs(entry);
        const int most = entry.maxArgs();
        const int named = most == kUnlimitedArguments ? int(entry.signature.size()) - 1 : most;
        for (int position = 0; position < named; ++position)
            types.push_back(entry.argType(position).value_or(ValueType::Any));
        repeats = most == kUnlimitedArguments && named > 0;
        // Only the last type repeats, so when none converts, no argument does.
        const auto typed =
            std::find_if(types.begin(), types.end(), [](ValueType type) { return type != ValueType::Any; });
        firstConverted = typed == types.end() ? SIZE_MAX : size_t(typed - types.begin());
        for (size_t position = firstConverted; position < types.size(); ++position) {
            if (types[position] == ValueType::Any) continue;
            if (types[position] != ValueType::Integer || position >= kIntegerBits)
                convertsOnlyIntegers = false;
            integers |= position < kIntegerBits ? 1u << position : 0;
        }
        // A type that repeats converts past the named positions too.
        if (repeats && types.back() != ValueType::Any) convertsOnlyIntegers = false;
    }

    ValueType typeAt(size_t position) const {
        if (position < types.size()) return types[position];
        return repeats ? types.back() : ValueType::Any;
    }
};

struct BoundFunction {
    SysFnBody body;
    CallShape shape;
    /// Has the same function as `body` where that was bound as a plain one that can be called straight.
    SysFnStraightWay straight;

    explicit BoundFunction(const SysFuncEntry& entry)
        : shape(entry), straight{nullptr, shape.minArgs, shape.integers} {}
};

/// Made once: a call made often keeps the way into a body, which lies in it.
std::vector<BoundFunction> unboundTable() {
    std::vector<BoundFunction> functions;
    for (const SysFuncEntry& entry : sysfnTable()) functions.emplace_back(entry);
    return functions;
}

struct {
    const SysFuncEntry* first = sysfnTable().data();
    std::vector<BoundFunction> functions = unboundTable();
    IconId currentIcon;
} calls;

BoundFunction& boundOf(const SysFuncEntry& entry) { return calls.functions[size_t(&entry - calls.first)]; }
SysFnBody& bodyOf(SysFn function) { return boundOf(sysfnEntry(function)).body; }

void convertArguments(const CallShape& shape, std::span<Value> arguments) {
    for (size_t position = shape.firstConverted; position < arguments.size(); ++position) {
        Value& argument = arguments[position];
        const ValueType wanted = shape.typeAt(position);
        const bool fits = wanted == argument.type() || wanted == ValueType::Any ||
                          (wanted == ValueType::Number && argument.isNumber());
        if (!fits) argument = sysfnConvert(argument, wanted);
    }
}

}  // namespace

void sysfnBindBody(SysFn function, SysFnBody body) {
    BoundFunction& bound = boundOf(sysfnEntry(function));
    bound.body = std::move(body);
    bound.straight.body = nullptr;
}

void sysfnBindPlainBody(SysFn function, SysFnPlainBody body) {
    sysfnBindBody(function, body);
    BoundFunction& bound = boundOf(sysfnEntry(function));
    if (bound.shape.convertsOnlyIntegers) bound.straight.body = body;
}

bool sysfnIsBound(SysFn function) { return bool(bodyOf(function)); }

void sysfnUnbindAll() {
    for (BoundFunction& function : calls.functions) {
        function.body = nullptr;
        function.straight.body = nullptr;
    }
    for (const SysFn function : kReservedFunctions) sysfnBindBody(function, [](Arguments) { return 0; });
}

Value sysfnCall(IconId icon, SysFn function, std::span<Value> arguments) {
    return sysfnCall(icon, sysfnEntry(function), arguments);
}

Value sysfnCall(IconId icon, const SysFuncEntry& entry, std::span<Value> arguments) {
    const BoundFunction& function = boundOf(entry);
    if (!function.body) {
        exprFailNotBuilt(std::string(entry.name) + "()");
        return {};
    }
    if (int(arguments.size()) < function.shape.minArgs) {
        exprSetStatus(ExprError::NotEnoughArguments);
        return {};
    }

    const ScopedValue onBehalfOf(calls.currentIcon, icon);
    convertArguments(function.shape, arguments);
    Value result = function.body(arguments);
    if (givesResultAsItIs(entry) || result.type() == entry.result) return result;
    return sysfnConvert(result, entry.result);
}

Value sysfnConvert(const Value& value, ValueType type) {
    Value converted = valueConvert(value, type);
    // Every list, point and rectangle has a text of at least its brackets.
    if (type == ValueType::Text && value.isObject() && converted.isEmpty())
        exprSetStatus(ExprError::OutOfMemory);
    return converted;
}

// A call made often reads the way where it lies rather than keeping the body, since code is kept while
// bodies may be bound anew.
const SysFnStraightWay& sysfnStraightWay(const SysFuncEntry& entry) { return boundOf(entry).straight; }

IconId sysfnCurrentIcon() { return calls.currentIcon; }
IconId& sysfnCurrentIconPlace() { return calls.currentIcon; }

}  // namespace loom
